// Finds the networked-session region with the lowest ping, for private and keyed sessions.
//
// There is no networked-session service yet, so the region request fails at once: a warning goes to
// the console and the callback is never called.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace Multiplayer {

class RegionSelector {
public:
    RegionSelector() = delete;

    // A routine for the caller to start on one of its own components; calls `callback` once with
    // the code of the lowest-ping region, or never when the regions cannot be had.
    static Engine::Routine GetRegion(std::function<void(const std::string& region)> callback);
};

}  // namespace Multiplayer
