#include "game/online/Common/RegionSelector.h"

#include "engine/core/Log.h"

namespace Multiplayer {

Engine::Routine RegionSelector::GetRegion(std::function<void(const std::string& region)> callback) {
    (void)callback;
    Engine::Log::Warning("RegionSelector: no networked-session service in this build; no region to choose");
    co_return;
}

}  // namespace Multiplayer
