// The device that draws with OpenGL ES 3.0 (or desktop GL 3.3 core, where a desktop driver gives
// no ES context), into a window's default framebuffer or an offscreen framebuffer of its own.
//
// Made, used and destroyed with its context current on the calling (main) thread. Meshes and
// textures are uploaded on first draw and again when their version changes.
#pragma once

#include <memory>
#include <string>

#include "engine/render/internal/RenderDevice.h"

namespace Engine {

class GLRenderDevice final : public RenderDevice {
public:
    enum class Target { DefaultFramebuffer, Offscreen };

    // `desktopGL`: the context is desktop GL 3.3 core, not GL ES. `description` is the name
    // reported ("OpenGL ES 3.0 (llvmpipe ...)").
    GLRenderDevice(bool desktopGL, Target target, std::string description);
    ~GLRenderDevice() override;

    std::string_view name() const override;
    void BeginFrame(int width, int height) override;
    void DrawView(const ViewData& view) override;
    void DrawOverlay(const Overlay2DBatches& batches, int width, int height) override;
    void EndFrame() override;
    std::shared_ptr<Texture> ReadPixels() override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
