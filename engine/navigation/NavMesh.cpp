#include "engine/navigation/NavMesh.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "engine/navigation/internal/NavMeshRegistry.h"
#include "engine/navigation/internal/PathQuery.h"

namespace Engine {

namespace {
struct Entry {
    const void* owner;
    std::shared_ptr<NavMeshData> data;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
std::vector<std::shared_ptr<NavMeshData>>& MeshList() {
    static std::vector<std::shared_ptr<NavMeshData>> meshes;
    return meshes;
}
}  // namespace

void NavMeshRegistry::Set(const void* owner, std::shared_ptr<NavMeshData> data) {
    auto& entries = Entries();
    auto it = std::find_if(entries.begin(), entries.end(), [owner](const Entry& e) { return e.owner == owner; });
    if (it != entries.end()) {
        if (it->data == data) return;
        it->data->live = false;
        if (data) {
            it->data = std::move(data);
        } else {
            entries.erase(it);
        }
    } else if (data) {
        entries.push_back({owner, std::move(data)});
    } else {
        return;
    }
    auto& meshes = MeshList();
    meshes.clear();
    for (auto& e : entries) {
        e.data->live = true;
        meshes.push_back(e.data);
    }
    ReplaceAgentsAfterMeshChange();
}

const std::vector<std::shared_ptr<NavMeshData>>& NavMeshRegistry::Meshes() { return MeshList(); }

NavMeshLocation NavMeshRegistry::FindNearest(Vector3 point) {
    NavMeshLocation best;
    float bestDistance = 0.0f;
    for (const auto& data : MeshList()) {
        Vector3 nearest;
        dtPolyRef ref = data->FindNearest(point, &nearest);
        if (!ref) continue;
        float d = (nearest - point).SqrMagnitude();
        if (!best || d < bestDistance) {
            best = {data, ref, nearest};
            bestDistance = d;
        }
    }
    return best;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    path.ClearCorners();
    NavMeshLocation start = NavMeshRegistry::FindNearest(from);
    if (!start) return false;
    PolygonPath polygons;
    if (!FindPolygonPath(start, to, polygons)) return false;
    StraightenPath(*start.data, start.position, polygons, path.corners);
    if (path.corners.empty()) return false;
    path.status = polygons.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return !polygons.partial;
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) {
    hit = NavMeshHit{};
    if (!(maxDistance >= 0.0f)) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    for (const auto& data : NavMeshRegistry::Meshes()) {
        Vector3 nearest;
        if (!data->FindNearest(point, &nearest, extents)) continue;
        float d = Vector3::Distance(point, nearest);
        if (d > maxDistance || (hit.hit && d >= hit.distance)) continue;
        hit = {true, nearest, d};
    }
    return hit.hit;
}

int NavMesh::MeshCount() { return static_cast<int>(NavMeshRegistry::Meshes().size()); }

}  // namespace Engine
