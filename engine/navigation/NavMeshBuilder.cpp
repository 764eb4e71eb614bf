#include "engine/navigation/internal/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Format.h"

namespace Engine {

std::string NavMeshBuildSettings::Validate() const {
    auto finite = [](float v) { return std::isfinite(v); };
    if (!finite(agentRadius) || agentRadius < 0) return "agentRadius must be 0 or more";
    if (!finite(agentHeight) || agentHeight <= 0) return "agentHeight must be above 0";
    if (!finite(maxClimb) || maxClimb < 0) return "maxClimb must be 0 or more";
    if (!finite(maxSlope) || maxSlope < 0 || maxSlope >= 90) return "maxSlope must be in [0, 90) degrees";
    if (!finite(cellSize) || cellSize < 0.01f) return "cellSize must be at least 0.01 m";
    if (!finite(cellHeight) || cellHeight < 0.01f) return "cellHeight must be at least 0.01 m";
    if (tileSize < 16 || tileSize > 1024) return "tileSize must be in 16..1024 cells";
    if (!finite(minRegionArea) || minRegionArea < 0) return "minRegionArea must be 0 or more";
    if (std::ceil(agentRadius / cellSize) >= 255) return "agentRadius is too many cells wide; raise cellSize";
    if (std::ceil(agentHeight / cellHeight) >= 255) return "agentHeight is too many cells tall; raise cellHeight";
    return {};
}

namespace {

// Detour packs salt, tile and polygon into a 32-bit reference; 22 bits are shared by the tile
// and polygon indices (the salt keeps at least 10, so stale references fail their lookups).
constexpr int TILE_AND_POLY_BITS = 22;
// Spans of geometry flagged as never walkable. Recast's filters turn low unwalkable spans next to
// walkable ones into walkable (that is how curbs and stair risers are crossed); a distinct area
// keeps such geometry out of those rules until it is cleared after compaction.
constexpr unsigned char FORBIDDEN_AREA = 1;

// Keeps Recast's own error lines so that a failed tile can say why.
class CaptureContext : public rcContext {
public:
    CaptureContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(msg, static_cast<size_t>(len));
    }
};

struct TileOutput {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
    std::string error;
};

struct Bounds2 {
    float minX, maxX, minZ, maxZ;
};

struct Shared {
    const float* verts = nullptr;  // 9 floats per triangle
    const std::vector<NavMeshSource::Box>* boxes = nullptr;
    std::vector<unsigned char> triangleAreas;
    std::vector<unsigned char> boxAreas;
    rcConfig base;           // the per-tile config without bounds
    float bmin[3], bmax[3];  // of all geometry
    int tilesX = 0, tilesZ = 0;
    int maxPolysPerTile = 0;
    std::vector<std::vector<int>> trianglesPerTile;
    std::vector<std::vector<int>> boxesPerTile;
    const NavMeshBuildSettings* settings = nullptr;
};

int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

int Log2(int v) {
    int r = 0;
    while ((1 << r) < v) ++r;
    return r;
}

Bounds2 Footprint(const NavMeshSource::Box& box) {
    float ex = box.halfSize.x * std::fabs(box.axisX) + box.halfSize.z * std::fabs(box.axisZ);
    float ez = box.halfSize.x * std::fabs(box.axisZ) + box.halfSize.z * std::fabs(box.axisX);
    return {box.center.x - ex, box.center.x + ex, box.center.z - ez, box.center.z + ez};
}

// Fills the columns the box's footprint overlaps with one solid span each, as the rasterisation
// of its faces would, in one insertion per column.
bool RasterizeBox(rcContext& ctx, const NavMeshSource::Box& box, unsigned char area, rcHeightfield& hf, int mergeThr) {
    const float cs = hf.cs, ich = 1.0f / hf.ch;
    const float by = hf.bmax[1] - hf.bmin[1];
    float smin = box.center.y - box.halfSize.y - hf.bmin[1];
    float smax = box.center.y + box.halfSize.y - hf.bmin[1];
    if (smax < 0.0f || smin > by) return true;
    smin = std::max(smin, 0.0f);
    smax = std::min(smax, by);
    const int ismin = std::clamp(static_cast<int>(std::floor(smin * ich)), 0, RC_SPAN_MAX_HEIGHT);
    const int ismax = std::clamp(static_cast<int>(std::ceil(smax * ich)), ismin + 1, RC_SPAN_MAX_HEIGHT);

    // Cells that only touch the footprint count, as they do for rasterised triangles.
    Bounds2 f = Footprint(box);
    const int x0 = std::max(0, static_cast<int>(std::ceil((f.minX - hf.bmin[0]) / cs)) - 1);
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((f.maxX - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::ceil((f.minZ - hf.bmin[2]) / cs)) - 1);
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((f.maxZ - hf.bmin[2]) / cs)));
    const bool aligned = std::fabs(box.axisZ) < 1e-6f || std::fabs(box.axisX) < 1e-6f;
    // A turned box: a cell counts when the two rectangles overlap (separating axes).
    const float h = cs * 0.5f;
    const float ux = box.axisX, uz = box.axisZ;  // the box's x axis; its z axis is (-uz, ux)
    const float reachU = box.halfSize.x + h * (std::fabs(ux) + std::fabs(uz));
    const float reachV = box.halfSize.z + h * (std::fabs(ux) + std::fabs(uz));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            if (!aligned) {
                float px = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs - box.center.x;
                float pz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs - box.center.z;
                if (std::fabs(px * ux + pz * uz) > reachU || std::fabs(-px * uz + pz * ux) > reachV) continue;
            }
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(ismin), static_cast<unsigned short>(ismax), area,
                           mergeThr))
                return false;
        }
    }
    return true;
}

void BuildTile(const Shared& shared, int tx, int tz, TileOutput& out) {
    const size_t tileIndex = static_cast<size_t>(tz * shared.tilesX + tx);
    const std::vector<int>& tris = shared.trianglesPerTile[tileIndex];
    const std::vector<int>& boxes = shared.boxesPerTile[tileIndex];
    if (tris.empty() && boxes.empty()) return;
    CaptureContext ctx;
    rcConfig cfg = shared.base;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    cfg.bmin[0] = shared.bmin[0] + static_cast<float>(tx) * tileWorld;
    cfg.bmin[1] = shared.bmin[1];
    cfg.bmin[2] = shared.bmin[2] + static_cast<float>(tz) * tileWorld;
    cfg.bmax[0] = cfg.bmin[0] + tileWorld;
    cfg.bmax[1] = shared.bmax[1];
    cfg.bmax[2] = cfg.bmin[2] + tileWorld;
    // The border lets each tile see the walls just outside it, so tiles meet without seams.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;

    auto fail = [&](const char* step) {
        out.error =
            Format("tile ({0}, {1}): {2} failed{3}{4}", tx, tz, step, ctx.errors.empty() ? "" : ": ", ctx.errors);
    };

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    auto cleanup = [&] {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    };

    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        fail("heightfield");
        cleanup();
        return;
    }
    // Forbidden geometry goes in last without merge slack, so that a forbidden top stays
    // forbidden over a walkable floor just below it, while a walkable floor above still wins.
    for (int pass = 0; pass < 2; ++pass) {
        const int mergeThr = pass == 0 ? cfg.walkableClimb : 0;
        for (int b : boxes) {
            unsigned char area = shared.boxAreas[static_cast<size_t>(b)];
            if ((area == FORBIDDEN_AREA) != (pass == 1)) continue;
            if (!RasterizeBox(ctx, (*shared.boxes)[static_cast<size_t>(b)], area, *solid, mergeThr)) {
                fail("rasterisation");
                cleanup();
                return;
            }
        }
        for (int t : tris) {
            unsigned char area = shared.triangleAreas[static_cast<size_t>(t)];
            if ((area == FORBIDDEN_AREA) != (pass == 1)) continue;
            const float* v = shared.verts + static_cast<size_t>(t) * 9;
            if (!rcRasterizeTriangle(&ctx, v, v + 3, v + 6, area, *solid, mergeThr)) {
                fail("rasterisation");
                cleanup();
                return;
            }
        }
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    chf = rcAllocCompactHeightfield();
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        fail("compaction");
        cleanup();
        return;
    }
    rcFreeHeightField(solid);
    solid = nullptr;
    // Before erosion, so that agents keep their radius from forbidden geometry as from walls.
    for (int i = 0; i < chf->spanCount; ++i) {
        if (chf->areas[i] == FORBIDDEN_AREA) chf->areas[i] = RC_NULL_AREA;
    }
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        fail("erosion");
        cleanup();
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
    if (pmesh->nverts >= 0xffff || pmesh->npolys > shared.maxPolysPerTile) {
        out.error = Format(
            "tile ({0}, {1}) has {2} polygons and {3} vertices, over the per-tile limit of {4} and "
            "65535; use a smaller tileSize",
            tx, tz, pmesh->npolys, pmesh->nverts, shared.maxPolysPerTile);
        cleanup();
        return;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // One walkable area (Detour's area 0) and one flag that the default filter includes.
        pmesh->areas[i] = 0;
        pmesh->flags[i] = 1;
    }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = shared.settings->agentHeight;
    params.walkableRadius = shared.settings->agentRadius;
    params.walkableClimb = shared.settings->maxClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    out.polygons = pmesh->npolys;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        out.error = Format("tile ({0}, {1}): Detour rejected the tile data", tx, tz);
        out.data = nullptr;
        out.size = 0;
    }
    cleanup();
}

void Grow(float* bmin, float* bmax, float x, float y, float z) {
    bmin[0] = std::min(bmin[0], x);
    bmin[1] = std::min(bmin[1], y);
    bmin[2] = std::min(bmin[2], z);
    bmax[0] = std::max(bmax[0], x);
    bmax[1] = std::max(bmax[1], y);
    bmax[2] = std::max(bmax[2], z);
}

}  // namespace

NavMeshBuildResult BuildNavMeshData(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
    NavMeshBuildResult result;
    if (std::string problem = settings.Validate(); !problem.empty()) {
        result.error = "invalid settings: " + problem;
        return result;
    }
    if (source.empty()) {
        result.error = "no geometry was collected";
        return result;
    }

    Shared shared;
    shared.settings = &settings;
    shared.verts = source.vertices().data();
    shared.boxes = &source.boxes();
    const int triangleCount = source.triangleCount();
    const int boxCount = static_cast<int>(source.boxes().size());
    for (int i = 0; i < 3; ++i) {
        shared.bmin[i] = INFINITY;
        shared.bmax[i] = -INFINITY;
    }
    const float cosSlope = std::cos(settings.maxSlope * Mathf::DEG2RAD);
    shared.triangleAreas.resize(static_cast<size_t>(triangleCount));
    for (int t = 0; t < triangleCount; ++t) {
        const float* v = shared.verts + static_cast<size_t>(t) * 9;
        for (int k = 0; k < 3; ++k) Grow(shared.bmin, shared.bmax, v[k * 3], v[k * 3 + 1], v[k * 3 + 2]);
        Vector3 a = FromRecast(v), b = FromRecast(v + 3), c = FromRecast(v + 6);
        Vector3 n = Vector3::Cross(b - a, c - a);
        float length = n.Magnitude();
        unsigned char& area = shared.triangleAreas[static_cast<size_t>(t)];
        if (!source.walkableFlags()[static_cast<size_t>(t)]) {
            area = FORBIDDEN_AREA;
        } else {
            area = length > 1e-12f && n.y / length > cosSlope ? RC_WALKABLE_AREA : RC_NULL_AREA;
        }
    }
    shared.boxAreas.resize(static_cast<size_t>(boxCount));
    for (int i = 0; i < boxCount; ++i) {
        const NavMeshSource::Box& box = source.boxes()[static_cast<size_t>(i)];
        Bounds2 f = Footprint(box);
        Grow(shared.bmin, shared.bmax, f.minX, box.center.y - box.halfSize.y, f.minZ);
        Grow(shared.bmin, shared.bmax, f.maxX, box.center.y + box.halfSize.y, f.maxZ);
        // An upright box's top is flat: walkable whenever the box is.
        shared.boxAreas[static_cast<size_t>(i)] = box.walkable ? RC_WALKABLE_AREA : FORBIDDEN_AREA;
    }
    if (!std::isfinite(shared.bmin[0] + shared.bmin[1] + shared.bmin[2] + shared.bmax[0] + shared.bmax[1] +
                       shared.bmax[2])) {
        result.error = "the geometry holds a vertex that is not a finite number";
        return result;
    }
    // Room above the highest surface for an agent to stand on it.
    shared.bmax[1] += settings.agentHeight;

    rcConfig& cfg = shared.base;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.maxSlope;
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = settings.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    // Height samples every six cells keep agents on ramps and steps within a cell height.
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;

    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const double spanX = std::ceil((shared.bmax[0] - shared.bmin[0]) / tileWorld);
    const double spanZ = std::ceil((shared.bmax[2] - shared.bmin[2]) / tileWorld);
    // Detour addresses at most 2^14 tiles with room left for each tile's polygons.
    if (std::max(spanX, 1.0) * std::max(spanZ, 1.0) > (1 << 14)) {
        result.error = Format(
            "the geometry spans {0:F0} x {1:F0} m, {2} x {3} tiles, more than one mesh can address; "
            "raise tileSize or cellSize",
            shared.bmax[0] - shared.bmin[0], shared.bmax[2] - shared.bmin[2], spanX, spanZ);
        return result;
    }
    shared.tilesX = std::max(1, static_cast<int>(spanX));
    shared.tilesZ = std::max(1, static_cast<int>(spanZ));
    const int tileBits = Log2(NextPow2(shared.tilesX * shared.tilesZ));
    shared.maxPolysPerTile = 1 << (TILE_AND_POLY_BITS - tileBits);

    // Each piece goes to every tile whose bordered bounds its footprint touches.
    const size_t tileCount = static_cast<size_t>(shared.tilesX * shared.tilesZ);
    shared.trianglesPerTile.resize(tileCount);
    shared.boxesPerTile.resize(tileCount);
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    auto distribute = [&](Bounds2 f, std::vector<std::vector<int>>& perTile, int index) {
        int x0 = std::max(0, static_cast<int>(std::floor((f.minX - border - shared.bmin[0]) / tileWorld)));
        int x1 =
            std::min(shared.tilesX - 1, static_cast<int>(std::floor((f.maxX + border - shared.bmin[0]) / tileWorld)));
        int z0 = std::max(0, static_cast<int>(std::floor((f.minZ - border - shared.bmin[2]) / tileWorld)));
        int z1 =
            std::min(shared.tilesZ - 1, static_cast<int>(std::floor((f.maxZ + border - shared.bmin[2]) / tileWorld)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) perTile[static_cast<size_t>(z * shared.tilesX + x)].push_back(index);
    };
    for (int t = 0; t < triangleCount; ++t) {
        const float* v = shared.verts + static_cast<size_t>(t) * 9;
        distribute({std::min({v[0], v[3], v[6]}), std::max({v[0], v[3], v[6]}), std::min({v[2], v[5], v[8]}),
                    std::max({v[2], v[5], v[8]})},
                   shared.trianglesPerTile, t);
    }
    for (int i = 0; i < boxCount; ++i)
        distribute(Footprint(source.boxes()[static_cast<size_t>(i)]), shared.boxesPerTile, i);

    std::vector<TileOutput> outputs(tileCount);
    std::atomic<int> next{0};
    const int tiles = static_cast<int>(tileCount);
    auto worker = [&] {
        for (int i = next++; i < tiles; i = next++) {
            BuildTile(shared, i % shared.tilesX, i / shared.tilesX, outputs[static_cast<size_t>(i)]);
        }
    };
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(tiles, 16));
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
    for (auto& thread : pool) thread.join();

    auto freeOutputs = [&] {
        for (auto& o : outputs) dtFree(o.data);
    };
    for (auto& o : outputs) {
        if (!o.error.empty()) {
            result.error = o.error;
            freeOutputs();
            return result;
        }
    }

    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    rcVcopy(params.orig, shared.bmin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = shared.maxPolysPerTile;
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        freeOutputs();
        result.error = "the navigation mesh could not be initialised";
        return result;
    }
    int polygons = 0;
    for (auto& o : outputs) {
        if (!o.data) continue;
        // The mesh owns the tile data from here and frees it with itself.
        if (dtStatusFailed(mesh->addTile(o.data, o.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(o.data);
        } else {
            polygons += o.polygons;
        }
        o.data = nullptr;
    }
    if (polygons == 0) {
        dtFreeNavMesh(mesh);
        result.error = "nothing in the geometry is walkable for these agent settings";
        return result;
    }
    auto data = std::make_shared<NavMeshData>(mesh, settings);
    if (!data->Valid()) {
        result.error = "the navigation query could not be initialised";
        return result;
    }
    result.data = std::move(data);
    return result;
}

}  // namespace Engine
