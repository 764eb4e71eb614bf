/*
 * Builds a surface's navigation mesh from scene geometry, either assembled from cached pieces or
 * all at once. BuildNavMesh first runs FindIgnored, which fills _ignored and _found; requests view
 * the one and the built-in sources search the other, so both must stand until collecting ends.
 * Collect then adds the accepted geometry to a NavMeshSource, once per piece and once for the
 * rest, or a single time in a full build. WarmPieces and WarmPieceAhead place pieces the same way
 * to fill the cache earlier. The mesh is held in _data and registered only while the surface is
 * active and enabled.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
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
#include "engine/navigation/internal/NavMeshData.h"
#include "engine/navigation/internal/NavMeshRegistry.h"
#include "engine/navigation/internal/SceneComponents.h"

namespace Engine {

namespace {
struct CollectorEntry {
    int id;
    NavMeshCollector fn;
};
std::vector<CollectorEntry>& Collectors() {
    // A function-local static is constructed on first use, so a collector can be added even while
    // other globals are still being initialised.
    static std::vector<CollectorEntry> collectors;
    return collectors;
}
// Only counts up, so the id of a removed collector is not handed to a later one.
int nextCollectorId = 1;

template <class T>
void CollectComponents(const NavMeshCollectRequest& request, const std::vector<Component*>& candidates,
                       NavMeshSource& source) {
    for (T* c : OfKind<T>(candidates)) {
        if (request.Live(*c) && request.Accepts(c->transform(), c->gameObject().layer())) c->AppendTo(source);
    }
}

// The enabled components of `object` and of its descendants active up to it, `object` itself
// counted active: what would be live once its tree wakes, wherever it is now.
void DormantComponents(const GameObject& object, std::vector<Component*>& out) {
    for (Component* c : object.GetComponents<Component>()) {
        if (c->enabled() && !c->IsBeingDestroyed()) out.push_back(c);
    }
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.GetChild(i)->gameObject();
        // Tests the child's own switch, not its state in the hierarchy, which would be inactive
        // under a sleeping holder. A child switched off takes its whole subtree with it.
        if (child.activeSelf() && !child.IsBeingDestroyed()) DormantComponents(child, out);
    }
}

// A 64-bit FNV-1a over the bytes given, continuing from `hash`.
std::uint64_t Mix(std::uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Feeding one call's result into the next makes the hash depend on the order of the fields.
    // The unsigned product wraps by definition.
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}
}  // namespace

bool NavMeshCollectRequest::Accepts(const Transform& transform, int layer) const {
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 or
    // more is undefined. With mask 5, layer 2 passes (5 >> 2 is 1) and layer 1 does not (5 >> 1 is
    // 2, whose low bit is 0).
    if (layer < 0 || layer > 31 || !(static_cast<unsigned>(layerMask) >> layer & 1u)) return false;
    if (root && !transform.IsChildOf(root)) return false;
    if (pieces.empty() && ignored.empty()) return true;
    auto holds = [](std::span<const Transform* const> sorted, const Transform* t) {
        // The search must order pointers exactly as the sorts that filled these lists do;
        // std::less gives a total order even for unrelated objects.
        return std::binary_search(sorted.begin(), sorted.end(), t, std::less<const Transform*>());
    };
    const Transform* nearest = nullptr;
    // The walk goes on past the nearest piece, since an ignored root may stand higher up. For a
    // crate under piece B, itself nested in piece A, nearest is B: A's request and the one for
    // everything else both refuse it, so it is collected once.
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
    // The request views _ignored without copying it, so FindIgnored must have run before and must
    // not run again while the request is in use.
    request.ignored = _ignored;
    return request;
}

void NavMeshSurface::FindIgnored() {
    _ignored.clear();
    // Only the root of the request matters here; its ignored list is still empty at this point.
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
    // Collectors receive no candidates: they find their own objects and have to apply the request
    // themselves.
    for (auto& c : collectors) c.fn(request, source);
}

bool NavMeshSurface::CollectPieces(std::vector<PlacedPiece>& placed, std::vector<const Transform*>& roots,
                                   const std::function<bool(const std::string&)>& skip) const {
    // A piece counts on any layer, but not under an ignored root.
    NavMeshCollectRequest whole = FullRequest();
    // With every bit set and layer 0 passed below, the layer test cannot fail, and with no pieces
    // in the request only the root and the ignored subtrees decide.
    whole.layerMask = ~0;
    std::vector<const NavMeshBlock*> found;
    for (const NavMeshBlock* piece : OfKind<NavMeshBlock>(_found)) {
        if (piece->isActiveAndEnabled() && whole.Accepts(piece->transform(), 0)) found.push_back(piece);
    }
    // False means there are no pieces at all. When skip leaves out every piece found, the result
    // is true with an empty list, which WarmPieces reads as nothing left to build.
    if (found.empty()) return false;
    roots.clear();
    // Skipped pieces are listed too; otherwise the geometry of a skipped piece nested in another
    // would be counted as the outer one's.
    for (const NavMeshBlock* piece : found) roots.push_back(&piece->transform());
    std::sort(roots.begin(), roots.end(), std::less<const Transform*>());

    placed.clear();
    placed.reserve(found.size());
    for (const NavMeshBlock* piece : found) {
        if (skip && skip(piece->CacheKey())) continue;
        const Transform& t = piece->transform();
        // The request only views roots and _ignored, so neither may change until PlacePiece has
        // collected the geometry.
        NavMeshCollectRequest request{*this, &t, layerMask, &t, roots};
        request.ignored = _ignored;
        PlacePiece(*piece, request, ComponentsUnder(&t), placed.emplace_back());
    }
    return true;
}

void NavMeshSurface::PlacePiece(const NavMeshBlock& piece, NavMeshCollectRequest request,
                                const std::vector<Component*>& candidates, PlacedPiece& placed) const {
    const Transform& t = piece.transform();
    placed.key = piece.CacheKey();
    placed.name = piece.gameObject().name();
    placed.baseY = t.position().y;
    // Starts inside out so that the first corner sets all four bounds. All corners are needed
    // because a piece may be turned: 5 wide and 10 deep, centred on x 10, z 20, it spans x 7.5 to
    // 12.5 and z 15 to 25, but after a quarter turn x 5 to 15 and z 17.5 to 22.5.
    placed.footprint = {INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (float sx : {-0.5f, 0.5f}) {
        for (float sz : {-0.5f, 0.5f}) {
            Vector3 corner = t.TransformPoint(piece.center + Vector3{sx * piece.width, 0, sz * piece.depth});
            placed.footprint.minX = std::min(placed.footprint.minX, corner.x);
            placed.footprint.maxX = std::max(placed.footprint.maxX, corner.x);
            placed.footprint.minZ = std::min(placed.footprint.minZ, corner.z);
            placed.footprint.maxZ = std::max(placed.footprint.maxZ, corner.z);
        }
    }
    Collect(request, candidates, placed.geometry);
}

bool NavMeshSurface::WarmPieceAhead(const GameObject& root) {
    if (buildMode == NavMeshBuildMode::Full) return false;
    std::vector<Component*> candidates;
    DormantComponents(root, candidates);
    const std::vector<NavMeshBlock*> blocks = OfKind<NavMeshBlock>(candidates);
    // The block must sit on the root object itself; one found only on a child does not make the
    // root a piece.
    const auto own = std::find_if(blocks.begin(), blocks.end(),
                                  [&root](const NavMeshBlock* block) { return &block->gameObject() == &root; });
    if (own == blocks.end()) return false;
    const NavMeshBlock& piece = **own;
    std::vector<const Transform*> ignored;
    // No live test is needed, because DormantComponents has already left out disabled components
    // and inactive children.
    for (const NavMeshIgnore* ignore : OfKind<NavMeshIgnore>(candidates)) ignored.push_back(&ignore->transform());
    std::sort(ignored.begin(), ignored.end(), std::less<const Transform*>());
    // A piece inside this one is a piece of its own, as in a build of the placed copy.
    std::vector<const Transform*> roots;
    for (const NavMeshBlock* block : blocks) roots.push_back(&block->transform());
    std::sort(roots.begin(), roots.end(), std::less<const Transform*>());
    const Transform& t = piece.transform();
    NavMeshCollectRequest request{*this, &t, layerMask, &t, roots};
    request.ignored = ignored;
    // Without this, Live would refuse the components of a sleeping tree and the piece would be
    // built from no component geometry.
    request.dormant = true;
    std::vector<PlacedPiece> placed(1);
    PlacePiece(piece, request, candidates, placed.front());
    std::string problem;
    // A count of zero missing kinds is not taken as enough: the cache must also hold this key.
    return WarmNavMeshPieces(placed, settings, 1, problem, true) == 0 && HoldsPiece(placed.front().key);
}

bool NavMeshSurface::HoldsPiece(const std::string& key) const { return NavMeshBlockCacheHolds(key, settings, true); }

std::uint64_t NavMeshSurface::MeshDigest() const {
    if (!_data) return 0;
    const dtNavMesh& mesh = *_data->mesh();
    // Tiles in any order of their slots: each tile's digest is summed.
    std::uint64_t digest = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        const dtMeshHeader& h = *tile->header;
        // Each tile starts from the same seed, so its hash depends on its own contents and not on
        // the tiles before it.
        std::uint64_t hash = 14695981039346656037ull;
        // The sum ignores order, so the tile's grid position goes into its hash; otherwise two
        // tiles could trade places unnoticed.
        const int place[] = {
            h.x, h.y, h.layer, h.polyCount, h.vertCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount};
        hash = Mix(hash, place, sizeof(place));
        hash = Mix(hash, tile->verts, sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
        for (int p = 0; p < h.polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Links are made at run time; the polygon's own shape and neighbours are its tile's.
            hash = Mix(hash, poly.verts, sizeof(poly.verts));
            hash = Mix(hash, poly.neis, sizeof(poly.neis));
            hash = Mix(hash, &poly.flags, sizeof(poly.flags));
            hash = Mix(hash, &poly.vertCount, sizeof(poly.vertCount));
            hash = Mix(hash, &poly.areaAndtype, sizeof(poly.areaAndtype));
        }
        hash = Mix(hash, tile->detailMeshes, sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount));
        hash = Mix(hash, tile->detailVerts, sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
        hash = Mix(hash, tile->detailTris, 4 * static_cast<size_t>(h.detailTriCount));
        digest += hash;
    }
    return digest;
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
    // A null piece together with the full list of roots accepts just the geometry that lies under
    // no piece.
    NavMeshCollectRequest rest{*this, FullRequest().root, layerMask, nullptr, roots};
    rest.ignored = _ignored;
    Collect(rest, _found, obstacles);

    PieceBuildResult result = BuildNavMeshFromPieces(placed, obstacles, settings, _stats);
    if (!result.layoutProblem.empty()) {
        Log::Warning(
            Format("NavMeshSurface '{0}': the pieces do not fit one tile grid: {1}; built from all the "
                   "geometry instead",
                   name(), result.layoutProblem));
        // The attempt was given _stats to fill in, so it is reset before the full build reports
        // its own figures.
        _stats = {};
        return std::nullopt;
    }
    // A failed build is also returned as a result, and the caller then reports the failure; only
    // an empty optional leads to a full build.
    return std::move(result.build);
}

struct NavMeshSurface::WarmUp {
    // The settings the pieces were collected for.
    NavMeshBuildSettings settings;
    // Holds the geometry as it was collected, and may hold several placed copies of one kind.
    std::vector<PlacedPiece> left;
};

int NavMeshSurface::WarmPieces(int maxKinds) {
    if (buildMode == NavMeshBuildMode::Full) return -1;
    const auto held = [this](const std::string& key) { return NavMeshBlockCacheHolds(key, settings); };
    // Changed settings discard the old warm-up, since its pieces were collected and checked
    // against the cache for the earlier ones.
    if (!_warm || !(_warm->settings == settings)) {
        // Kinds the cache holds are taken as built without measuring their geometry: building ahead
        // is only a head start, and a piece that changed is built by the build that finds it changed.
        FindIgnored();
        std::vector<PlacedPiece> placed;
        std::vector<const Transform*> roots;
        const bool found = CollectPieces(placed, roots, held);
        // These are plain pointers to components, which may be destroyed before the next call, so
        // they are not kept between calls.
        _found.clear();
        _warm.reset();
        if (!found) return -1;
        _warm = std::make_shared<WarmUp>(WarmUp{settings, std::move(placed)});
    }
    // The emptied warm-up is kept, so further calls end here without collecting the scene again.
    if (_warm->left.empty()) return 0;
    std::string problem;
    int built = 0;
    const int left = WarmNavMeshPieces(_warm->left, settings, maxKinds, problem, false, &built);
    // Added before the failure test, so kinds built by a call that then fails still count in the
    // next build's statistics.
    _kindsWarmed += built;
    if (left < 0) {
        _warm.reset();
        return -1;
    }
    // Every copy of a kind goes at once: with three pieces of one key and one of another, building
    // the first key leaves a single entry.
    std::erase_if(_warm->left, [&held](const PlacedPiece& piece) { return held(piece.key); });
    return left;
}

void NavMeshSurface::ForgetWarmPieces() { _warm.reset(); }

Status NavMeshSurface::BuildNavMesh() {
    _stats = {};
    _warm.reset();
    // Taken out now and stored after the build, because BuildFromPieces may reset _stats in
    // between.
    const int warmed = std::exchange(_kindsWarmed, 0);
    FindIgnored();
    std::optional<NavMeshBuildResult> result;
    if (buildMode != NavMeshBuildMode::Full) result = BuildFromPieces();
    if (!result) {
        NavMeshSource source;
        Collect(FullRequest(), _found, source);
        result = BuildNavMeshData(source, settings);
        // Only a full build sets the tile count here; a build from pieces is handed _stats
        // directly.
        if (result->IsOk()) _stats.tiles = result->Value()->tileCount();
    }
    _found.clear();
    _stats.kindsWarmed = warmed;
    // A failure leaves null here, and registering that null below takes the previous mesh out of
    // use as well.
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
    // _stats is left alone, so lastBuild still describes the last build after its mesh is gone.
    _data.reset();
    _warm.reset();
    NavMeshRegistry::Set(this, nullptr);
}

int NavMeshSurface::polygonCount() const { return _data ? _data->polygonCount() : 0; }

void NavMeshSurface::OnEnable() {
    // A mesh built while the surface was disabled is registered here for the first time.
    if (_data) NavMeshRegistry::Set(this, _data);
}

// _data stays, so enabling the surface again needs no new build.
void NavMeshSurface::OnDisable() { NavMeshRegistry::Set(this, nullptr); }

int NavMeshSurface::AddCollector(NavMeshCollector collector) {
    int id = nextCollectorId++;
    Collectors().push_back({id, std::move(collector)});
    return id;
}

void NavMeshSurface::RemoveCollector(int id) {
    // An unknown id removes nothing, and the remaining collectors keep their order.
    std::erase_if(Collectors(), [id](const CollectorEntry& c) { return c.id == id; });
}

void NavMeshSurface::ClearPieceCache() { ClearNavMeshBlockCache(); }

}  // namespace Engine
