/*
 * Routes in two stages over a single mesh. FindPolygonPath searches for a chain of polygons from
 * the start's polygon to the one nearest the target, and StraightenPath turns that chain into
 * corner points. The polygon references belong to the start's mesh, so both stages need the same
 * NavMeshData.
 */
#include "engine/navigation/internal/PathQuery.h"

#include <DetourNavMeshQuery.h>

namespace Engine {

bool FindPolygonPath(const NavMeshLocation& start, Vector3 target, PolygonPath& out) {
    out.polygons.clear();
    out.partial = false;
    // A location kept from before a rebuild fails here, since its mesh is no longer live.
    if (!start || !start.data || !start.data->live) return false;
    const NavMeshData& data = *start.data;
    Vector3 endPosition;
    dtPolyRef endRef = data.FindNearest(target, &endPosition);
    if (!endRef) return false;
    float startPos[3], endPos[3];
    ToRecast(start.position, startPos);
    ToRecast(endPosition, endPos);
    out.polygons.resize(MAX_PATH_POLYGONS);
    int count = 0;
    dtStatus status = data.query()->findPath(start.polygon, endRef, startPos, endPos, data.filter(),
                                             out.polygons.data(), &count, MAX_PATH_POLYGONS);
    if (dtStatusFailed(status) || count == 0) {
        out.polygons.clear();
        return false;
    }
    out.polygons.resize(static_cast<size_t>(count));
    out.end = endPosition;
    // Detour also succeeds when the goal is out of reach or the buffer fills, ending at the
    // polygon it got closest with. The end then moves onto that polygon, so that straightening
    // aims inside the chain.
    if (out.polygons.back() != endRef) {
        out.partial = true;
        float closest[3];
        if (dtStatusSucceed(data.query()->closestPointOnPoly(out.polygons.back(), endPos, closest, nullptr)))
            out.end = FromRecast(closest);
    }
    return true;
}

void StraightenPath(const NavMeshData& data, Vector3 startPosition, const PolygonPath& path,
                    std::vector<Vector3>& corners) {
    corners.clear();
    if (path.polygons.empty()) return;
    float startPos[3], endPos[3];
    ToRecast(startPosition, startPos);
    ToRecast(path.end, endPos);
    static thread_local std::vector<float> points;
    points.resize(MAX_PATH_CORNERS * 3);
    int count = 0;
    dtStatus status =
        data.query()->findStraightPath(startPos, endPos, path.polygons.data(), static_cast<int>(path.polygons.size()),
                                       points.data(), nullptr, nullptr, &count, static_cast<int>(MAX_PATH_CORNERS), 0);
    // Corners stay empty on failure.
    if (dtStatusFailed(status)) return;
    corners.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) corners.push_back(FromRecast(&points[static_cast<size_t>(i) * 3]));
}

}  // namespace Engine
