// The agent size and voxel resolution that a navigation mesh is built for.
#pragma once

#include <string>

namespace Engine {

struct NavMeshBuildSettings {
    // Metres. Walkable areas keep this far from walls and ledges. >= 0.
    float agentRadius = 0.5f;
    // Metres of free space needed above a walkable surface. > 0.
    float agentHeight = 2.0f;
    // Metres: the highest step an agent walks up or down. >= 0.
    float maxClimb = 0.4f;
    // Degrees: the steepest walkable surface. 0 <= value < 90.
    float maxSlope = 45.0f;
    // Metres: horizontal voxel size. Smaller is more exact and slower (cells grow with its square).
    float cellSize = 0.25f;
    // Metres: vertical voxel size.
    float cellHeight = 0.1f;
    // Cells per side of one tile; a build splits its bounds into square tiles built in parallel.
    // 16..1024. Large tiles on a big floor can pass Detour's per-tile polygon limit, which the build
    // reports as an error.
    int tileSize = 48;
    // Square metres: walkable islands smaller than this are dropped (stray tops of props).
    float minRegionArea = 2.0f;

    // Empty when the settings can be built with, else what is wrong.
    std::string Validate() const;
    bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace Engine
