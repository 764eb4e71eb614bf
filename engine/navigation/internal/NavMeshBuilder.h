// Turns gathered geometry into a tiled Detour navigation mesh (internal to the navigation folder).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/internal/NavMeshData.h"

namespace Engine {

// The mesh, or why there is none (nothing walkable came out, or the build failed).
using NavMeshBuildResult = Result<std::shared_ptr<NavMeshData>>;

// Builds on worker threads and returns when every tile is in the mesh. Thread-safe: it touches
// no engine state.
NavMeshBuildResult BuildNavMeshData(const NavMeshSource& source, const NavMeshBuildSettings& settings);

}  // namespace Engine
