// A navigation mesh built at run time from the scene geometry of its object's subtree or the world.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSource.h"

namespace Engine {

class GameObject;
class NavMeshBlock;
class NavMeshData;
class NavMeshSurface;
struct PlacedPiece;
class Transform;

enum class NavMeshCollectObjects {
    // Every active object of the world.
    All,
    // This surface's object and its children.
    Children,
};

enum class NavMeshBuildMode {
    // From pieces when the collected objects hold any enabled NavMeshBlock, else Full.
    Automatic,
    // All the geometry at once, pieces or not.
    Full,
    // From pieces; a surface that finds none builds in full, with a warning.
    Pieces,
};

// What a build asks its geometry sources for. A build from pieces asks once per piece (`piece`
// set: only what lies under that piece counts) and once for everything else (`piece` null: what
// lies under no piece counts).
struct NavMeshCollectRequest {
    const NavMeshSurface& surface;
    // Null when the whole world is collected. A piece's own request has the piece here.
    const Transform* root;
    // Bit n set: objects on layer n count.
    int layerMask;
    // In a build from pieces: the piece collected now (null: the geometry outside every piece),
    // and every piece of the build, sorted by address. Empty in a full build.
    const Transform* piece = nullptr;
    std::span<const Transform* const> pieces = {};
    // The roots of the subtrees a NavMeshIgnore leaves out, sorted by address.
    std::span<const Transform* const> ignored = {};
    // The objects are built but not awake (a piece built ahead of its placement, under a holder that
    // is never active): the candidates handed over are the enabled components of objects active up
    // to the root, and count as if they were live.
    bool dormant = false;
    // Whether `component` is collected as live: enabled and active, or any candidate when dormant.
    bool Live(const Component& component) const { return dormant || component.isActiveAndEnabled(); }
    // Whether `layer` is collected, `transform` lies under the root (when there is one) and under
    // no ignored root, and, in a build from pieces, its nearest enclosing piece (itself included)
    // is `piece`.
    bool Accepts(const Transform& transform, int layer) const;
};

// What the last build of a surface did.
struct NavMeshBuildStats {
    // The mesh was assembled from pieces (else built in full, or not at all).
    bool fromPieces = false;
    // Pieces placed; of their distinct kinds, those built now and those the cache held.
    int pieces = 0;
    int kindsBuilt = 0;
    int kindsReused = 0;
    // Kinds the surface's warm-ups (WarmPieces) built between the build before and this one.
    int kindsWarmed = 0;
    // Tiles in the mesh (one per tile layer), and those rebuilt around obstacles.
    int tiles = 0;
    int carvedTiles = 0;
};

// Adds the world-space geometry it owns to `source`; `request` says what is wanted.
using NavMeshCollector = std::function<void(const NavMeshCollectRequest& request, NavMeshSource& source)>;

class NavMeshSurface : public Component {
public:
    ~NavMeshSurface() override;

    NavMeshBuildSettings settings;
    NavMeshCollectObjects collectObjects = NavMeshCollectObjects::All;
    int layerMask = ~0;
    // Also build over the solid, resting box and mesh colliders the request accepts.
    bool collectColliders = true;
    // Whether the mesh is assembled from pieces (NavMeshBlock) or built from all the geometry.
    //
    // A full build voxelises everything collected, tile by tile. A build from pieces builds the
    // tiles of each distinct piece once (kept, process-wide, by the piece's key and its geometry
    // measured from its corner: a piece whose geometry changed is built again) and places copies
    // at the pieces' grid positions, where Detour joins neighbouring tiles along their shared
    // edges. The tile (tileSize x cellSize; 20 cells of 0.25 m for 5 m rooms) must divide every
    // footprint. All other geometry collected (machines, crates and the like put on the floor) is
    // carved out of the tiles it reaches, widened by the agent radius and reaching an agent height
    // below it, and is never walked on: every floor must belong to a piece. Each piece is built as
    // if the floor at its footprint's edge went on beyond it, so that doors meet their neighbours'
    // doors (a walkable edge with nothing beyond is walked right up to). Piece tiles are made with
    // Detour's tile-cache steps: a tile's storeys are joined at tile edges only, and heights come
    // from polygon corners (a step within the climb is walked at the height of the floor round
    // it). Pieces that do not fit one grid (a footprint not a whole number of tiles, a corner off
    // the grid, two pieces on one tile, tiles over 255 cells) make the build fall back to a full
    // one, with a warning naming the piece.
    NavMeshBuildMode buildMode = NavMeshBuildMode::Automatic;

    // Collects geometry now (the NavMeshGeometry and NavMeshObstacleBox components accepted by
    // the request, the colliders when collectColliders is on, then every registered collector)
    // and builds the mesh, replacing the one this surface had; agents are re-placed on the new
    // meshes at once. Blocking: worker threads build the tiles (or the pieces not yet built) and
    // are joined before it returns. False, with a log warning saying why, when nothing walkable
    // was found or the build failed; the old mesh is dropped either way. While the surface is
    // disabled the mesh is kept but not used, until it is enabled.
    Status BuildNavMesh();
    // Builds, without assembling a mesh, up to `maxKinds` of the kinds of piece the surface
    // collects whose key the cache does not hold yet, so that a later BuildNavMesh finds them built:
    // a floor's pieces can be built over several frames before the frame that assembles them. The
    // first call that finds pieces collects them (measuring only those of keys not held) and keeps
    // what is left to build until BuildNavMesh, RemoveData or ForgetWarmPieces, so the calls after
    // it look at no scene component: pieces placed or changed meanwhile are left to the build.
    // Returns how many kinds are still missing (0: a build from pieces now only assembles); -1
    // when a build would not be made from pieces (none found, or they do not fit one grid).
    int WarmPieces(int maxKinds);
    // Drops what WarmPieces kept: its next call collects the pieces standing then.
    void ForgetWarmPieces();
    // Builds ahead the kind of piece `root` (holding the NavMeshBlock) makes, as this surface's
    // builds collect it, so that copies placed later on any cell of the grid find it built. `root`
    // need not stand in the scene nor be awake: built under a holder that is never active, the
    // enabled components of its objects active up to it count. False when `root` holds no enabled
    // NavMeshBlock, its footprint fits no tile grid, or the build failed (a placed copy is then
    // built by the build that meets it, which says why).
    bool WarmPieceAhead(const GameObject& root);
    // Whether a kind of piece named `key` is built for this surface's settings (whatever its geometry).
    bool HoldsPiece(const std::string& key) const;
    // A digest of the current mesh (every tile's place, vertices, polygons and their detail): equal
    // digests, the same mesh, as a rebuild of the same floor must give; 0 without a mesh.
    std::uint64_t MeshDigest() const;
    // Drops the mesh.
    void RemoveData();

    bool hasData() const { return _data != nullptr; }
    // Polygons in the current mesh; 0 without one.
    int polygonCount() const;
    const NavMeshBuildStats& lastBuild() const { return _stats; }

    // Geometry sources outside this folder (physics colliders, game-built meshes) register here.
    // Collectors are called in the order added, by every request of every surface's build, on the
    // main thread, and add only the geometry of objects the request accepts. Returns an id for
    // RemoveCollector; collectors outlive world resets, so their owner removes them.
    static int AddCollector(NavMeshCollector collector);
    static void RemoveCollector(int id);

    // Forgets every piece built so far (they are built again when next placed).
    static void ClearPieceCache();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // `candidates`: the components under the request's root (ComponentsUnder).
    void Collect(const NavMeshCollectRequest& request, const std::vector<Component*>& candidates,
                 NavMeshSource& source) const;
    NavMeshCollectRequest FullRequest() const;
    // The subtrees a NavMeshIgnore leaves out of this surface's builds, found anew, and the
    // components under the surface's root (_found) that the rest of the build looks through.
    void FindIgnored();
    // The enabled pieces this surface collects, and their placed form (leaving out those whose key
    // `skip` accepts); false when there are none at all.
    bool CollectPieces(std::vector<PlacedPiece>& placed, std::vector<const Transform*>& roots,
                       const std::function<bool(const std::string&)>& skip = {}) const;
    // `piece` as a build places it, its geometry collected by `request` from `candidates`.
    void PlacePiece(const NavMeshBlock& piece, NavMeshCollectRequest request, const std::vector<Component*>& candidates,
                    PlacedPiece& placed) const;
    // Nothing when a build from pieces did not go ahead (no pieces, or a layout problem, logged);
    // else the mesh or why there is none.
    std::optional<Result<std::shared_ptr<NavMeshData>>> BuildFromPieces();
    std::vector<const Transform*> _ignored;
    // Good from a FindIgnored to the end of the build or warm-up that called it (nothing is
    // destroyed in between); empty otherwise.
    std::vector<Component*> _found;
    std::shared_ptr<NavMeshData> _data;
    NavMeshBuildStats _stats;
    // The pieces a warm-up collected and has not built yet; null until one collects.
    struct WarmUp;
    std::shared_ptr<WarmUp> _warm;
    int _kindsWarmed = 0;
};

}  // namespace Engine
