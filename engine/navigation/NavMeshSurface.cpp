#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshObstacleBox.h"
#include "engine/navigation/internal/ColliderSource.h"
#include "engine/navigation/internal/NavMeshBuilder.h"
#include "engine/navigation/internal/NavMeshRegistry.h"

namespace Engine {

namespace {
struct CollectorEntry {
    int id;
    NavMeshCollector fn;
};
std::vector<CollectorEntry>& Collectors() {
    static std::vector<CollectorEntry> collectors;
    return collectors;
}
int nextCollectorId = 1;

template <class T>
void CollectComponents(const NavMeshSurface& surface, const NavMeshCollectRequest& request, NavMeshSource& source) {
    std::vector<T*> found =
        request.root ? surface.gameObject().GetComponentsInChildren<T>() : World::Current().FindObjectsOfType<T>();
    for (T* c : found) {
        if (c->isActiveAndEnabled() && request.Accepts(c->transform(), c->gameObject().layer())) c->AppendTo(source);
    }
}
}  // namespace

bool NavMeshCollectRequest::Accepts(const Transform& transform, int layer) const {
    if (layer < 0 || layer > 31 || !(static_cast<unsigned>(layerMask) >> layer & 1u)) return false;
    return !root || transform.IsChildOf(root);
}

NavMeshSurface::~NavMeshSurface() { NavMeshRegistry::Set(this, nullptr); }

void NavMeshSurface::Collect(NavMeshSource& source) const {
    NavMeshCollectRequest request{*this, collectObjects == NavMeshCollectObjects::Children ? &transform() : nullptr,
                                  layerMask};
    CollectComponents<NavMeshGeometry>(*this, request, source);
    CollectComponents<NavMeshObstacleBox>(*this, request, source);
    if (collectColliders) CollectColliderGeometry(request, source);
    // A copy: a collector may add or remove collectors.
    std::vector<CollectorEntry> collectors = Collectors();
    for (auto& c : collectors) c.fn(request, source);
}

bool NavMeshSurface::BuildNavMesh() {
    NavMeshSource source;
    Collect(source);
    NavMeshBuildResult result = BuildNavMeshData(source, settings);
    _data = result.data;
    if (isActiveAndEnabled()) NavMeshRegistry::Set(this, _data);
    if (!_data) {
        Log::Warning(Format("NavMeshSurface '{0}': no navigation mesh was built: {1}", name(), result.error));
        return false;
    }
    return true;
}

void NavMeshSurface::RemoveData() {
    _data.reset();
    NavMeshRegistry::Set(this, nullptr);
}

int NavMeshSurface::polygonCount() const { return _data ? _data->polygonCount() : 0; }

void NavMeshSurface::OnEnable() {
    if (_data) NavMeshRegistry::Set(this, _data);
}

void NavMeshSurface::OnDisable() { NavMeshRegistry::Set(this, nullptr); }

int NavMeshSurface::AddCollector(NavMeshCollector collector) {
    int id = nextCollectorId++;
    Collectors().push_back({id, std::move(collector)});
    return id;
}

void NavMeshSurface::RemoveCollector(int id) {
    std::erase_if(Collectors(), [id](const CollectorEntry& c) { return c.id == id; });
}

}  // namespace Engine
