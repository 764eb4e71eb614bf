// GPU objects that outlive their owners' knowledge of a context: the queue of GL names to free.
//
// Textures and meshes keep the GL names the renderer made for them. When one is destroyed its
// names are queued here and the device that made them frees them at its next frame, with its
// context current, whatever thread the owner died on. Names of a context that is already closed
// are dropped, since closing the context freed them. Internal to engine/render.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine::Gpu {

enum class Kind { Texture, Buffer, VertexArray };

struct PendingRelease {
    Kind kind;
    uint32_t name;
};

// A new context id (never 0, never reused) that resources can be tagged with.
uint32_t OpenContext();
// Forgets the context and everything queued for it.
void CloseContext(uint32_t context);
// Queues `name` for the device of `context`; ignored for 0, or for a context that is not open.
void Release(uint32_t context, Kind kind, uint32_t name);
// Takes what is queued for `context`.
std::vector<PendingRelease> TakeReleases(uint32_t context);

}  // namespace Engine::Gpu
