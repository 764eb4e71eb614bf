#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBlock.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshObstacleBox.h"
#include "engine/navigation/internal/ColliderSource.h"
#include "engine/navigation/internal/NavMeshBlocks.h"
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
std::vector<T*> Candidates(const Transform* root) {
    return root ? root->gameObject().GetComponentsInChildren<T>() : World::Current().FindObjectsOfType<T>();
}

template <class T>
void CollectComponents(const NavMeshCollectRequest& request, NavMeshSource& source) {
    for (T* c : Candidates<T>(request.root)) {
        if (c->isActiveAndEnabled() && request.Accepts(c->transform(), c->gameObject().layer())) c->AppendTo(source);
    }
}
}  // namespace

bool NavMeshCollectRequest::Accepts(const Transform& transform, int layer) const {
    if (layer < 0 || layer > 31 || !(static_cast<unsigned>(layerMask) >> layer & 1u)) return false;
    if (root && !transform.IsChildOf(root)) return false;
    if (pieces.empty()) return true;
    for (const Transform* t = &transform; t; t = t->parent()) {
        if (std::binary_search(pieces.begin(), pieces.end(), t, std::less<const Transform*>())) return t == piece;
    }
    return piece == nullptr;
}

NavMeshSurface::~NavMeshSurface() { NavMeshRegistry::Set(this, nullptr); }

NavMeshCollectRequest NavMeshSurface::FullRequest() const {
    return {*this, collectObjects == NavMeshCollectObjects::Children ? &transform() : nullptr, layerMask};
}

void NavMeshSurface::Collect(const NavMeshCollectRequest& request, NavMeshSource& source) const {
    CollectComponents<NavMeshGeometry>(request, source);
    CollectComponents<NavMeshObstacleBox>(request, source);
    if (collectColliders) CollectColliderGeometry(request, source);
    // A copy: a collector may add or remove collectors.
    std::vector<CollectorEntry> collectors = Collectors();
    for (auto& c : collectors) c.fn(request, source);
}

std::optional<NavMeshBuildResult> NavMeshSurface::BuildFromPieces() {
    const NavMeshCollectRequest whole = FullRequest();
    std::vector<const NavMeshBlock*> found;
    for (const NavMeshBlock* piece : Candidates<NavMeshBlock>(whole.root)) {
        if (piece->isActiveAndEnabled()) found.push_back(piece);
    }
    if (found.empty()) {
        if (buildMode == NavMeshBuildMode::Pieces) {
            Log::Warning(
                Format("NavMeshSurface '{0}': builds from pieces but found no enabled NavMeshBlock; "
                       "built from all the geometry instead",
                       name()));
        }
        return std::nullopt;
    }
    std::vector<const Transform*> roots;
    roots.reserve(found.size());
    for (const NavMeshBlock* piece : found) roots.push_back(&piece->transform());
    std::sort(roots.begin(), roots.end(), std::less<const Transform*>());

    std::vector<PlacedPiece> placed(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        const NavMeshBlock& piece = *found[i];
        const Transform& t = piece.transform();
        PlacedPiece& p = placed[i];
        p.key = piece.CacheKey();
        p.name = piece.gameObject().name();
        p.baseY = t.position().y;
        p.footprint = {INFINITY, -INFINITY, INFINITY, -INFINITY};
        for (float sx : {-0.5f, 0.5f}) {
            for (float sz : {-0.5f, 0.5f}) {
                Vector3 corner = t.TransformPoint(piece.center + Vector3{sx * piece.width, 0, sz * piece.depth});
                p.footprint.minX = std::min(p.footprint.minX, corner.x);
                p.footprint.maxX = std::max(p.footprint.maxX, corner.x);
                p.footprint.minZ = std::min(p.footprint.minZ, corner.z);
                p.footprint.maxZ = std::max(p.footprint.maxZ, corner.z);
            }
        }
        Collect({*this, &t, layerMask, &t, roots}, p.geometry);
    }
    NavMeshSource obstacles;
    Collect({*this, whole.root, layerMask, nullptr, roots}, obstacles);

    PieceBuildResult result = BuildNavMeshFromPieces(placed, obstacles, settings, _stats);
    if (!result.layoutProblem.empty()) {
        Log::Warning(
            Format("NavMeshSurface '{0}': the pieces do not fit one tile grid: {1}; built from all the "
                   "geometry instead",
                   name(), result.layoutProblem));
        _stats = {};
        return std::nullopt;
    }
    return std::move(result.build);
}

Status NavMeshSurface::BuildNavMesh() {
    _stats = {};
    std::optional<NavMeshBuildResult> result;
    if (buildMode != NavMeshBuildMode::Full) result = BuildFromPieces();
    if (!result) {
        NavMeshSource source;
        Collect(FullRequest(), source);
        result = BuildNavMeshData(source, settings);
        if (result->IsOk()) _stats.tiles = result->Value()->tileCount();
    }
    _data = result->IsOk() ? result->Value() : nullptr;
    if (isActiveAndEnabled()) NavMeshRegistry::Set(this, _data);
    if (!_data) {
        const std::string why =
            Format("NavMeshSurface '{0}': no navigation mesh was built: {1}", name(), result->Error());
        Log::Warning(why);
        return Status::Failure(why);
    }
    return Status::Success();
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

void NavMeshSurface::ClearPieceCache() { ClearNavMeshBlockCache(); }

}  // namespace Engine
