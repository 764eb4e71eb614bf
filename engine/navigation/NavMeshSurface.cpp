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
#include "engine/navigation/NavMeshIgnore.h"
#include "engine/navigation/NavMeshObstacleBox.h"
#include "engine/navigation/internal/ColliderSource.h"
#include "engine/navigation/internal/NavMeshBlocks.h"
#include "engine/navigation/internal/NavMeshBuilder.h"
#include "engine/navigation/internal/NavMeshRegistry.h"
#include "engine/navigation/internal/SceneComponents.h"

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
void CollectComponents(const NavMeshCollectRequest& request, const std::vector<Component*>& candidates,
                       NavMeshSource& source) {
    for (T* c : OfKind<T>(candidates)) {
        if (c->isActiveAndEnabled() && request.Accepts(c->transform(), c->gameObject().layer())) c->AppendTo(source);
    }
}
}  // namespace

bool NavMeshCollectRequest::Accepts(const Transform& transform, int layer) const {
    if (layer < 0 || layer > 31 || !(static_cast<unsigned>(layerMask) >> layer & 1u)) return false;
    if (root && !transform.IsChildOf(root)) return false;
    if (pieces.empty() && ignored.empty()) return true;
    auto holds = [](std::span<const Transform* const> sorted, const Transform* t) {
        return std::binary_search(sorted.begin(), sorted.end(), t, std::less<const Transform*>());
    };
    const Transform* nearest = nullptr;
    for (const Transform* t = &transform; t; t = t->parent()) {
        if (holds(ignored, t)) return false;
        if (!nearest && holds(pieces, t)) nearest = t;
    }
    return nearest == piece;
}

NavMeshSurface::~NavMeshSurface() { NavMeshRegistry::Set(this, nullptr); }

NavMeshCollectRequest NavMeshSurface::FullRequest() const {
    NavMeshCollectRequest request{*this, collectObjects == NavMeshCollectObjects::Children ? &transform() : nullptr,
                                  layerMask};
    request.ignored = _ignored;
    return request;
}

void NavMeshSurface::FindIgnored() {
    _ignored.clear();
    _found = ComponentsUnder(FullRequest().root);
    for (const NavMeshIgnore* ignore : OfKind<NavMeshIgnore>(_found)) {
        if (ignore->isActiveAndEnabled()) _ignored.push_back(&ignore->transform());
    }
    std::sort(_ignored.begin(), _ignored.end(), std::less<const Transform*>());
}

void NavMeshSurface::Collect(const NavMeshCollectRequest& request, const std::vector<Component*>& candidates,
                             NavMeshSource& source) const {
    CollectComponents<NavMeshGeometry>(request, candidates, source);
    CollectComponents<NavMeshObstacleBox>(request, candidates, source);
    if (collectColliders) CollectColliderGeometry(request, candidates, source);
    // A copy: a collector may add or remove collectors.
    std::vector<CollectorEntry> collectors = Collectors();
    for (auto& c : collectors) c.fn(request, source);
}

bool NavMeshSurface::CollectPieces(std::vector<PlacedPiece>& placed, std::vector<const Transform*>& roots,
                                   const std::function<bool(const std::string&)>& skip) const {
    // A piece counts on any layer, but not under an ignored root.
    NavMeshCollectRequest whole = FullRequest();
    whole.layerMask = ~0;
    std::vector<const NavMeshBlock*> found;
    for (const NavMeshBlock* piece : OfKind<NavMeshBlock>(_found)) {
        if (piece->isActiveAndEnabled() && whole.Accepts(piece->transform(), 0)) found.push_back(piece);
    }
    if (found.empty()) return false;
    roots.clear();
    for (const NavMeshBlock* piece : found) roots.push_back(&piece->transform());
    std::sort(roots.begin(), roots.end(), std::less<const Transform*>());

    placed.clear();
    placed.reserve(found.size());
    for (const NavMeshBlock* block : found) {
        const NavMeshBlock& piece = *block;
        std::string key = piece.CacheKey();
        if (skip && skip(key)) continue;
        const Transform& t = piece.transform();
        PlacedPiece& p = placed.emplace_back();
        p.key = std::move(key);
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
        NavMeshCollectRequest request{*this, &t, layerMask, &t, roots};
        request.ignored = _ignored;
        Collect(request, ComponentsUnder(&t), p.geometry);
    }
    return true;
}

std::optional<NavMeshBuildResult> NavMeshSurface::BuildFromPieces() {
    std::vector<PlacedPiece> placed;
    std::vector<const Transform*> roots;
    if (!CollectPieces(placed, roots)) {
        if (buildMode == NavMeshBuildMode::Pieces) {
            Log::Warning(
                Format("NavMeshSurface '{0}': builds from pieces but found no enabled NavMeshBlock; "
                       "built from all the geometry instead",
                       name()));
        }
        return std::nullopt;
    }
    NavMeshSource obstacles;
    NavMeshCollectRequest rest{*this, FullRequest().root, layerMask, nullptr, roots};
    rest.ignored = _ignored;
    Collect(rest, _found, obstacles);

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

int NavMeshSurface::WarmPieces(int maxKinds) {
    if (buildMode == NavMeshBuildMode::Full) return -1;
    FindIgnored();
    std::vector<PlacedPiece> placed;
    std::vector<const Transform*> roots;
    // Kinds the cache holds are taken as built without measuring their geometry: building ahead is
    // only a head start, and a piece that changed is built by the build that finds it changed.
    const bool found =
        CollectPieces(placed, roots, [this](const std::string& key) { return NavMeshBlockCacheHolds(key, settings); });
    _found.clear();
    if (!found) return -1;
    std::string problem;
    return WarmNavMeshPieces(placed, settings, maxKinds, problem);
}

Status NavMeshSurface::BuildNavMesh() {
    _stats = {};
    FindIgnored();
    std::optional<NavMeshBuildResult> result;
    if (buildMode != NavMeshBuildMode::Full) result = BuildFromPieces();
    if (!result) {
        NavMeshSource source;
        Collect(FullRequest(), _found, source);
        result = BuildNavMeshData(source, settings);
        if (result->IsOk()) _stats.tiles = result->Value()->tileCount();
    }
    _found.clear();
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
