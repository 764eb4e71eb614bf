#include "engine/render/internal/GpuResources.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace Engine::Gpu {
namespace {

struct Queue {
    std::mutex mutex;
    uint32_t nextContext = 1;
    std::map<uint32_t, std::vector<PendingRelease>> pending;  // one entry per open context
};

// Never destroyed: meshes and textures held in static storage release their names during
// static destruction, in whatever order that runs.
Queue& Q() {
    static Queue* q = new Queue();
    return *q;
}

}  // namespace

uint32_t OpenContext() {
    std::lock_guard lock(Q().mutex);
    uint32_t id = Q().nextContext++;
    Q().pending[id];
    return id;
}

void CloseContext(uint32_t context) {
    std::lock_guard lock(Q().mutex);
    Q().pending.erase(context);
}

void Release(uint32_t context, Kind kind, uint32_t name) {
    if (context == 0 || name == 0) return;
    std::lock_guard lock(Q().mutex);
    auto it = Q().pending.find(context);
    if (it != Q().pending.end()) it->second.push_back({kind, name});
}

std::vector<PendingRelease> TakeReleases(uint32_t context) {
    std::lock_guard lock(Q().mutex);
    auto it = Q().pending.find(context);
    if (it == Q().pending.end()) return {};
    return std::exchange(it->second, {});
}

}  // namespace Engine::Gpu
