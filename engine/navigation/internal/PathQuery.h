// Polygon searches and corner extraction shared by path queries and agents (internal).
#pragma once

#include <DetourNavMesh.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/internal/NavMeshData.h"
#include "engine/navigation/internal/NavMeshRegistry.h"

namespace Engine {

// Longest polygon corridor a search returns; a path across a whole floor of rooms crosses a few
// hundred polygons.
inline constexpr int MAX_PATH_POLYGONS = 4096;
// Longest corner list a query returns.
inline constexpr size_t MAX_PATH_CORNERS = 1024;

struct PolygonPath {
    std::vector<dtPolyRef> polygons;
    // Where the path ends on the mesh: the target's nearest point, or the closest reachable one.
    Vector3 end;
    bool partial = false;
};

// The polygons from `start` toward `target` on start's mesh. False when the target is not
// near that mesh or the search finds nothing.
bool FindPolygonPath(const NavMeshLocation& start, Vector3 target, PolygonPath& out);

// The corners of the straight path through `path`, from `startPosition` to path.end inclusive.
void StraightenPath(const NavMeshData& data, Vector3 startPosition, const PolygonPath& path,
                    std::vector<Vector3>& corners);

}  // namespace Engine
