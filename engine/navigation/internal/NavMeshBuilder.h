// Turns gathered geometry into a tiled Detour navigation mesh (internal to the navigation folder).
#pragma once

#include <memory>
#include <string>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/internal/NavMeshData.h"

namespace Engine {

struct NavMeshBuildResult {
    // Null when nothing walkable came out or the build failed; `error` says which.
    std::shared_ptr<NavMeshData> data;
    std::string error;
};

// Builds on worker threads and returns when every tile is in the mesh. Thread-safe: it touches
// no engine state.
NavMeshBuildResult BuildNavMeshData(const NavMeshSource& source, const NavMeshBuildSettings& settings);

}  // namespace Engine
