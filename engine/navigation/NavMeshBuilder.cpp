/*
 * Turns collected triangles and boxes into a tiled Detour navigation mesh, after checking the
 * settings. BuildNavMeshData lays a grid of square tiles over the prepared bounds and lists for
 * each tile the geometry that touches it. Workers then run Recast on the tiles in parallel,
 * reading one Shared and writing one TileOutput per tile, and the outputs are joined into a single
 * mesh that NavMeshData takes over. The order matters: the grid needs the prepared bounds, and the
 * lists need the grid. Problems travel as text, empty meaning none, until they become a failed
 * result.
 */
#include "engine/navigation/internal/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Format.h"
#include "engine/navigation/internal/NavMeshTileBuild.h"

namespace Engine {

std::string NavMeshBuildSettings::Validate() const {
    // NaN compares false with everything, so a range test such as v < 0 would let it through; each
    // float is tested for being finite first.
    auto finite = [](float v) { return std::isfinite(v); };
    if (!finite(agentRadius) || agentRadius < 0) return "agentRadius must be 0 or more";
    if (!finite(agentHeight) || agentHeight <= 0) return "agentHeight must be above 0";
    if (!finite(maxClimb) || maxClimb < 0) return "maxClimb must be 0 or more";
    if (!finite(maxSlope) || maxSlope < 0 || maxSlope >= 90) return "maxSlope must be in [0, 90) degrees";
    if (!finite(cellSize) || cellSize < 0.01f) return "cellSize must be at least 0.01 m";
    if (!finite(cellHeight) || cellHeight < 0.01f) return "cellHeight must be at least 0.01 m";
    if (tileSize < 16 || tileSize > 1024) return "tileSize must be in 16..1024 cells";
    if (!finite(minRegionArea) || minRegionArea < 0) return "minRegionArea must be 0 or more";
    // The cell sizes were checked above, so these divisions cannot be by zero. A radius of 0.5 m
    // at 0.25 m cells is 2 cells; 3 m at 0.01 m would be about 300 and is refused.
    if (std::ceil(agentRadius / cellSize) >= 255) return "agentRadius is too many cells wide; raise cellSize";
    if (std::ceil(agentHeight / cellHeight) >= 255) return "agentHeight is too many cells tall; raise cellHeight";
    return {};
}

namespace {

// What one tile leaves behind: an error, or data, or neither when the tile has nothing walkable,
// which is not a failure. The data is Detour's allocation and must go to dtFree unless a mesh has
// taken it.
struct TileOutput {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
    std::string error;
};

// Filled before the workers start and only read by them, so it needs no lock. Tile lists are
// indexed by tz * tilesX + tx, and one triangle or box may be in several lists. The settings are
// borrowed from the caller for the length of the build.
struct Shared {
    PreparedSource prepared;
    rcConfig base;  // the per-tile config without bounds
    int tilesX = 0, tilesZ = 0;
    int maxPolysPerTile = 0;
    std::vector<std::vector<int>> trianglesPerTile;
    std::vector<std::vector<int>> boxesPerTile;
    const NavMeshBuildSettings* settings = nullptr;
};

void BuildTile(const Shared& shared, int tx, int tz, TileOutput& out) {
    const size_t tileIndex = static_cast<size_t>(tz * shared.tilesX + tx);
    const std::vector<int>& tris = shared.trianglesPerTile[tileIndex];
    const std::vector<int>& boxes = shared.boxesPerTile[tileIndex];
    if (tris.empty() && boxes.empty()) return;
    CaptureContext ctx;
    rcConfig cfg = shared.base;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float* bmin = shared.prepared.bmin;
    // Tiles are placed from the corner of the prepared bounds: with 12 m tiles, tile (2, 1) starts
    // 24 m along x and 12 m along z. Vertically each tile spans the full height of the geometry.
    SetTileBounds(cfg, bmin[0] + static_cast<float>(tx) * tileWorld, bmin[2] + static_cast<float>(tz) * tileWorld,
                  bmin[1], shared.prepared.bmax[1]);

    auto fail = [&](const char* step) {
        out.error =
            Format("tile ({0}, {1}): {2} failed{3}{4}", tx, tz, step, ctx.errors.empty() ? "" : ": ", ctx.errors);
    };

    // These start null so that cleanup can run from any later exit, whichever stages were reached.
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    auto cleanup = [&] {
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    };

    const char* failedStep = "";
    chf = BuildCompactTile(ctx, cfg, shared.prepared, tris, boxes, nullptr, failedStep);
    if (!chf) {
        fail(failedStep);
        return;
    }
    // Layer partitioning: about twice as fast as watershed on small tiles, and its polygons
    // serve paths as well (corners come from the funnel, not from polygon shapes).
    if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) {
        fail("regions");
        cleanup();
        return;
    }
    cset = rcAllocContourSet();
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        fail("contours");
        cleanup();
        return;
    }
    // No contours means that nothing here is walkable, so the tile ends empty and without an
    // error.
    if (cset->nconts == 0) {
        cleanup();
        return;
    }
    pmesh = rcAllocPolyMesh();
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        fail("polygon mesh");
        cleanup();
        return;
    }
    dmesh = rcAllocPolyMeshDetail();
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        fail("detail mesh");
        cleanup();
        return;
    }
    if (pmesh->npolys == 0) {
        cleanup();
        return;
    }
    // Detour indexes a tile's vertices with 16 bits, and the polygon limit comes from the bits
    // that the tile grid left over.
    if (pmesh->nverts >= 0xffff || pmesh->npolys > shared.maxPolysPerTile) {
        out.error = Format(
            "tile ({0}, {1}) has {2} polygons and {3} vertices, over the per-tile limit of {4} and "
            "65535; use a smaller tileSize",
            tx, tz, pmesh->npolys, pmesh->nverts, shared.maxPolysPerTile);
        cleanup();
        return;
    }
    dtNavMeshCreateParams params =
        TileParams({pmesh->verts, pmesh->nverts, pmesh->polys, pmesh->areas, pmesh->flags, pmesh->npolys, pmesh->nvp},
                   cfg, *shared.settings);
    // The params only point into pmesh and dmesh, so both must live until dtCreateNavMeshData has
    // packed them into its own block.
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.tileX = tx;
    // Detour's tile y is the grid's second axis, which runs along world z.
    params.tileY = tz;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they are the tile's own and not the
    // wider area that was voxelised.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    out.polygons = pmesh->npolys;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        out.error = Format("tile ({0}, {1}): Detour rejected the tile data", tx, tz);
        out.data = nullptr;
        out.size = 0;
    }
    cleanup();
}

// Sizes the tile grid over the prepared bounds; an error when Detour could not address it.
std::string LayTileGrid(Shared& shared, float tileWorld, int& tileBits) {
    const float* bmin = shared.prepared.bmin;
    const float* bmax = shared.prepared.bmax;
    // Rounded up so that a partly filled last tile counts: 210 m over 12 m tiles is 17.5, so 18.
    // The counts stay floating point until the limit is checked, as a huge span could overflow an
    // int.
    const double spanX = std::ceil((bmax[0] - bmin[0]) / tileWorld);
    const double spanZ = std::ceil((bmax[2] - bmin[2]) / tileWorld);
    // Detour addresses at most 2^14 tiles with room left for each tile's polygons.
    if (std::max(spanX, 1.0) * std::max(spanZ, 1.0) > (1 << 14)) {
        return Format(
            "the geometry spans {0:F0} x {1:F0} m, {2} x {3} tiles, more than one mesh can address; "
            "raise tileSize or cellSize",
            bmax[0] - bmin[0], bmax[2] - bmin[2], spanX, spanZ);
    }
    // A span of zero still gets one tile.
    shared.tilesX = std::max(1, static_cast<int>(spanX));
    shared.tilesZ = std::max(1, static_cast<int>(spanZ));
    tileBits = TileBits(shared.tilesX * shared.tilesZ);
    // Tiles and polygons share a fixed number of bits, so each further tile bit halves the
    // polygons a tile may have.
    shared.maxPolysPerTile = 1 << (TILE_AND_POLY_BITS - tileBits);
    return {};
}

// Hands each triangle and box to every tile whose bordered bounds its footprint touches.
void DistributeToTiles(const NavMeshSource& source, Shared& shared, float tileWorld) {
    const size_t tileCount = static_cast<size_t>(shared.tilesX * shared.tilesZ);
    shared.trianglesPerTile.assign(tileCount, {});
    shared.boxesPerTile.assign(tileCount, {});
    const float* bmin = shared.prepared.bmin;
    const float border = static_cast<float>(shared.base.borderSize) * shared.base.cs;
    // The border widens the footprint, so a tile also gets geometry just outside it. With 12 m
    // tiles and a 1 m border, a footprint from 12.5 to 14 m gives floor(11.5 / 12) = 0 and
    // floor(15 / 12) = 1, so it goes to tiles 0 and 1. Clamping drops indices that the border
    // pushes off the grid.
    auto distribute = [&](Bounds2 f, std::vector<std::vector<int>>& perTile, int index) {
        int x0 = std::max(0, static_cast<int>(std::floor((f.minX - border - bmin[0]) / tileWorld)));
        int x1 = std::min(shared.tilesX - 1, static_cast<int>(std::floor((f.maxX + border - bmin[0]) / tileWorld)));
        int z0 = std::max(0, static_cast<int>(std::floor((f.minZ - border - bmin[2]) / tileWorld)));
        int z1 = std::min(shared.tilesZ - 1, static_cast<int>(std::floor((f.maxZ + border - bmin[2]) / tileWorld)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) perTile[static_cast<size_t>(z * shared.tilesX + x)].push_back(index);
    };
    const float* verts = source.vertices().data();
    for (int t = 0; t < source.triangleCount(); ++t) {
        // Nine floats per triangle, three corners of x, y, z; height plays no part in choosing
        // tiles.
        const float* v = verts + static_cast<size_t>(t) * 9;
        distribute({std::min({v[0], v[3], v[6]}), std::max({v[0], v[3], v[6]}), std::min({v[2], v[5], v[8]}),
                    std::max({v[2], v[5], v[8]})},
                   shared.trianglesPerTile, t);
    }
    for (size_t i = 0; i < source.boxes().size(); ++i)
        distribute(Footprint(source.boxes()[i]), shared.boxesPerTile, static_cast<int>(i));
}

// Puts the built tiles into one Detour mesh, which owns their data from then on (the outputs are
// emptied either way).
NavMeshBuildResult AssembleMesh(std::vector<TileOutput>& outputs, const Shared& shared, float tileWorld, int tileBits) {
    auto freeOutputs = [&] {
        for (auto& o : outputs) {
            dtFree(o.data);
            o.data = nullptr;
        }
    };
    // One failed tile fails the whole build. Scanning in tile order makes the reported error
    // independent of which worker finished first.
    for (auto& o : outputs) {
        if (!o.error.empty()) {
            freeOutputs();
            return NavMeshBuildResult::Failure(o.error);
        }
    }
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    // Origin and tile size must match those the tiles were built with, or Detour would look up
    // positions in the wrong tile.
    rcVcopy(params.orig, shared.prepared.bmin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = shared.maxPolysPerTile;
    NavMeshHandle mesh = NewNavMesh(params);
    if (!mesh) {
        freeOutputs();
        return NavMeshBuildResult::Failure("the navigation mesh could not be initialised");
    }
    int polygons = 0;
    for (auto& o : outputs) {
        if (!o.data) continue;
        // With DT_TILE_FREE_DATA the mesh owns the block once addTile succeeds; on failure it is
        // still ours to free.
        if (dtStatusFailed(mesh->addTile(o.data, o.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(o.data);
        } else {
            polygons += o.polygons;
        }
        o.data = nullptr;
    }
    if (polygons == 0)
        return NavMeshBuildResult::Failure("nothing in the geometry is walkable for these agent settings");
    auto data = std::make_shared<NavMeshData>(mesh.release(), *shared.settings);
    // The NavMeshData constructor can only log a failed query, so it is checked here before
    // success is reported.
    if (!data->Valid()) return NavMeshBuildResult::Failure("the navigation query could not be initialised");
    return NavMeshBuildResult::Success(std::move(data));
}

}  // namespace

NavMeshBuildResult BuildNavMeshData(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
    if (std::string problem = settings.Validate(); !problem.empty()) {
        return NavMeshBuildResult::Failure("invalid settings: " + problem);
    }
    if (source.empty()) return NavMeshBuildResult::Failure("no geometry was collected");

    Shared shared;
    shared.settings = &settings;
    if (std::string problem = Prepare(source, settings, shared.prepared); !problem.empty()) {
        return NavMeshBuildResult::Failure(problem);
    }
    shared.base = BaseConfig(settings);
    const float tileWorld = static_cast<float>(shared.base.tileSize) * shared.base.cs;
    int tileBits = 0;
    if (std::string problem = LayTileGrid(shared, tileWorld, tileBits); !problem.empty()) {
        return NavMeshBuildResult::Failure(problem);
    }
    DistributeToTiles(source, shared, tileWorld);

    const int tileCount = shared.tilesX * shared.tilesZ;
    std::vector<TileOutput> outputs(static_cast<size_t>(tileCount));
    // The outputs are sized beforehand and each index writes its own element, so workers never
    // touch the same one. With 3 tiles along x, index 7 is tile (1, 2), and BuildTile gets back 2
    // * 3 + 1 = 7.
    RunOnWorkers(tileCount, [&](int i) {
        BuildTile(shared, i % shared.tilesX, i / shared.tilesX, outputs[static_cast<size_t>(i)]);
    });
    return AssembleMesh(outputs, shared, tileWorld, tileBits);
}

}  // namespace Engine
