// Finds the networked-session region with the lowest ping, for private and keyed sessions: reads
// the region directory from the services, probes every region's session server and takes the
// fastest, of equal pings the one the directory lists first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/NetworkRunner.h"

namespace Multiplayer {

class RegionSelector {
public:
    RegionSelector() = delete;

    // How long the probe of the regions may take.
    static constexpr int PROBE_TIMEOUT_MS = 2000;

    // A routine for the caller to start on one of its own components; calls `callback` once with
    // the code of the lowest-ping region. When the directory cannot be read or no region answers,
    // `callback` is never called: `failed` is, with the reason, and a warning goes to the console.
    static Engine::Routine GetRegion(std::function<void(const std::string& region)> callback,
                                     std::function<void(const std::string& reason)> failed = {});

    // The region the player is best served from: the first of `regions` once sorted by ping
    // (stable); empty when there is none.
    static std::string Best(std::vector<Engine::RegionPing> regions);
};

}  // namespace Multiplayer
