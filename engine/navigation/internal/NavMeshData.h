// One built navigation mesh and its query object (internal to the navigation folder).
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace Engine {

struct NavMeshFree {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
// A mesh under construction: freed, with the tiles it took, on every way out of a build, unless
// handed to a NavMeshData (release()).
using NavMeshHandle = std::unique_ptr<dtNavMesh, NavMeshFree>;

// A new empty mesh of `params`; null when Detour cannot allocate or initialise it.
NavMeshHandle NewNavMesh(const dtNavMeshParams& params);

class NavMeshData {
public:
    // Takes `mesh` and frees it with itself.
    NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    bool Valid() const { return _query != nullptr; }
    dtNavMesh* mesh() const { return _mesh; }
    dtNavMeshQuery* query() const { return _query; }
    const dtQueryFilter* filter() const { return &_filter; }
    const NavMeshBuildSettings& settings() const { return _settings; }
    // Half size of the box that looks for the polygon under a point: about an agent's reach.
    const float* halfExtents() const { return _halfExtents; }
    int polygonCount() const;
    // Tiles in the mesh, each storey of a tile counted.
    int tileCount() const;

    // The nearest polygon to `point` within `halfExtents` (default: the mesh's own); 0 when none.
    dtPolyRef FindNearest(Vector3 point, Vector3* nearest, const float* halfExtents = nullptr) const;

    // False once its surface dropped it (rebuilt, disabled or destroyed); agents holding it move on.
    bool live = true;

private:
    dtNavMesh* _mesh;
    dtNavMeshQuery* _query = nullptr;
    dtQueryFilter _filter;
    NavMeshBuildSettings _settings;
    float _halfExtents[3];
};

inline Vector3 FromRecast(const float* v) { return {v[0], v[1], v[2]}; }
inline void ToRecast(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace Engine
