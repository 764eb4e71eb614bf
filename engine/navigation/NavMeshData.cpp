#include "engine/navigation/internal/NavMeshData.h"

#include <algorithm>

#include <DetourNode.h>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// Detour's node pool bounds how far one search spreads; a 210 m floor of rooms needs a few
// thousand polygons on its longest paths.
constexpr int MAX_SEARCH_NODES = 8192;

// A search takes a node for each polygon it reaches, one for each side it is entered from at a
// tile's border (DT_MAX_STATES_PER_NODE): that many for every polygon of the mesh never run out, so
// a mesh of a few dozen polygons (a floor of rooms) keeps a hundred nodes or so rather than the
// largest pool's eight thousand, a third of a megabyte, and searches it exactly as that pool would.
int SearchNodes(int polygons) { return std::clamp(polygons * DT_MAX_STATES_PER_NODE + 1, 1, MAX_SEARCH_NODES); }
}  // namespace

NavMeshHandle NewNavMesh(const dtNavMeshParams& params) {
    NavMeshHandle mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) return nullptr;
    return mesh;
}

NavMeshData::NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings) : _mesh(mesh), _settings(settings) {
    float horizontal = std::max(1.0f, 2.0f * settings.agentRadius);
    _halfExtents[0] = horizontal;
    _halfExtents[1] = std::max(settings.agentHeight, 1.0f);
    _halfExtents[2] = horizontal;
    _filter.setIncludeFlags(0xffff);
    _filter.setExcludeFlags(0);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(_mesh, SearchNodes(polygonCount())))) {
        Log::Error("NavMeshData: the navigation query could not be initialised (out of memory)");
        dtFreeNavMeshQuery(query);
        return;
    }
    _query = query;
}

NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

int NavMeshData::polygonCount() const {
    int count = 0;
    const dtNavMesh* mesh = _mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

int NavMeshData::tileCount() const {
    int count = 0;
    const dtNavMesh* mesh = _mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) ++count;
    }
    return count;
}

dtPolyRef NavMeshData::FindNearest(Vector3 point, Vector3* nearest, const float* halfExtents) const {
    if (!_query) return 0;
    float center[3], found[3];
    ToRecast(point, center);
    dtPolyRef ref = 0;
    if (dtStatusFailed(
            _query->findNearestPoly(center, halfExtents ? halfExtents : _halfExtents, &_filter, &ref, found)))
        return 0;
    if (ref && nearest) *nearest = FromRecast(found);
    return ref;
}

}  // namespace Engine
