// The built meshes that queries and agents use, keyed by the surface that built each (internal).
#pragma once

#include <DetourNavMesh.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/internal/NavMeshData.h"

namespace Engine {

struct NavMeshLocation {
    std::shared_ptr<NavMeshData> data;
    dtPolyRef polygon = 0;
    Vector3 position;
    explicit operator bool() const { return polygon != 0; }
};

class NavMeshRegistry {
public:
    // Puts `data` in place of what `owner` had (null removes it), then lets every agent re-place
    // itself. Meshes keep the order in which their owners first added one.
    static void Set(const void* owner, std::shared_ptr<NavMeshData> data);
    static const std::vector<std::shared_ptr<NavMeshData>>& Meshes();
    // The nearest polygon to `point` over all meshes, each searched within its own reach; on a
    // tie the earlier mesh wins.
    static NavMeshLocation FindNearest(Vector3 point);
};

// Defined with the agents: re-places each enabled agent after the set of meshes changed.
void ReplaceAgentsAfterMeshChange();

}  // namespace Engine
