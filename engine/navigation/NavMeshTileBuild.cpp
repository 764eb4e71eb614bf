#include "engine/navigation/internal/NavMeshTileBuild.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/Math.h"
#include "engine/navigation/internal/NavMeshData.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace Engine {

namespace {

// Spans of geometry flagged as never walkable. Recast's filters turn low unwalkable spans next to
// walkable ones into walkable (that is how curbs and stair risers are crossed); a distinct area
// keeps such geometry out of those rules until it is cleared after compaction.
constexpr unsigned char FORBIDDEN_AREA = 1;
// More threads than this only wait on each other for the few tiles of a floor.
constexpr int MAX_WORKERS = 16;

void Grow(float* bmin, float* bmax, float x, float y, float z) {
    bmin[0] = std::min(bmin[0], x);
    bmin[1] = std::min(bmin[1], y);
    bmin[2] = std::min(bmin[2], z);
    bmax[0] = std::max(bmax[0], x);
    bmax[1] = std::max(bmax[1], y);
    bmax[2] = std::max(bmax[2], z);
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

// Marks walkable spans at a ledge unwalkable: those beside a drop of more than the climb (a
// neighbour column with room to stand lower down, or none at all). Recast's own filter also drops
// every span whose reachable neighbours differ by more than the climb between them, meant for steep
// ground; on floors made of boxes it cut a doorway whose sill stood a centimetre or two over the
// floor beside a box whose top was just over the climb from the floor (and so just within it from
// the sill). Steep ground is already refused by the slope of its triangles.
void FilterLedgeSpans(int walkableHeight, int walkableClimb, rcHeightfield& solid) {
    const int w = solid.width, h = solid.height;
    constexpr int MAX_HEIGHT = 0xffff;
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            for (rcSpan* s = solid.spans[x + z * w]; s; s = s->next) {
                if (s->area == RC_NULL_AREA) continue;
                const int bot = static_cast<int>(s->smax);
                const int top = s->next ? static_cast<int>(s->next->smin) : MAX_HEIGHT;
                int lowest = MAX_HEIGHT;
                for (int dir = 0; dir < 4; ++dir) {
                    const int nx = x + rcGetDirOffsetX(dir), nz = z + rcGetDirOffsetY(dir);
                    if (nx < 0 || nz < 0 || nx >= w || nz >= h) {
                        lowest = std::min(lowest, -walkableClimb - bot);
                        continue;
                    }
                    // The space below the column's first span, then above each of its spans.
                    const rcSpan* first = solid.spans[nx + nz * w];
                    int nbot = -walkableClimb;
                    int ntop = first ? static_cast<int>(first->smin) : MAX_HEIGHT;
                    if (std::min(top, ntop) - std::max(bot, nbot) > walkableHeight)
                        lowest = std::min(lowest, nbot - bot);
                    for (const rcSpan* n = first; n; n = n->next) {
                        nbot = static_cast<int>(n->smax);
                        ntop = n->next ? static_cast<int>(n->next->smin) : MAX_HEIGHT;
                        if (std::min(top, ntop) - std::max(bot, nbot) > walkableHeight)
                            lowest = std::min(lowest, nbot - bot);
                    }
                }
                if (lowest < -walkableClimb) s->area = RC_NULL_AREA;
            }
        }
    }
}

int ThreadsAvailable() {
#if defined(__linux__)
    // A process pinned to some cores gains nothing from more threads than it may run at once.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

void CaptureContext::doLog(rcLogCategory category, const char* msg, int len) {
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors.append(msg, static_cast<size_t>(len));
}

Bounds2 Footprint(const NavMeshSource::Box& box) {
    float ex = box.halfSize.x * std::fabs(box.axisX) + box.halfSize.z * std::fabs(box.axisZ);
    float ez = box.halfSize.x * std::fabs(box.axisZ) + box.halfSize.z * std::fabs(box.axisX);
    return {box.center.x - ex, box.center.x + ex, box.center.z - ez, box.center.z + ez};
}

std::string Prepare(const NavMeshSource& source, const NavMeshBuildSettings& settings, PreparedSource& out) {
    out.source = &source;
    for (int i = 0; i < 3; ++i) {
        out.bmin[i] = INFINITY;
        out.bmax[i] = -INFINITY;
    }
    const float* verts = source.vertices().data();
    const int triangleCount = source.triangleCount();
    const float cosSlope = std::cos(settings.maxSlope * Mathf::DEG2RAD);
    out.triangleAreas.resize(static_cast<size_t>(triangleCount));
    for (int t = 0; t < triangleCount; ++t) {
        const float* v = verts + static_cast<size_t>(t) * 9;
        for (int k = 0; k < 3; ++k) Grow(out.bmin, out.bmax, v[k * 3], v[k * 3 + 1], v[k * 3 + 2]);
        Vector3 a = FromRecast(v), b = FromRecast(v + 3), c = FromRecast(v + 6);
        Vector3 n = Vector3::Cross(b - a, c - a);
        float length = n.Magnitude();
        unsigned char& area = out.triangleAreas[static_cast<size_t>(t)];
        if (!source.walkableFlags()[static_cast<size_t>(t)]) {
            area = FORBIDDEN_AREA;
        } else {
            area = length > 1e-12f && n.y / length > cosSlope ? RC_WALKABLE_AREA : RC_NULL_AREA;
        }
    }
    const size_t boxCount = source.boxes().size();
    out.boxAreas.resize(boxCount);
    for (size_t i = 0; i < boxCount; ++i) {
        const NavMeshSource::Box& box = source.boxes()[i];
        Bounds2 f = Footprint(box);
        Grow(out.bmin, out.bmax, f.minX, box.center.y - box.halfSize.y, f.minZ);
        Grow(out.bmin, out.bmax, f.maxX, box.center.y + box.halfSize.y, f.maxZ);
        // An upright box's top is flat: walkable whenever the box is.
        out.boxAreas[i] = box.walkable ? RC_WALKABLE_AREA : FORBIDDEN_AREA;
    }
    if (!std::isfinite(out.bmin[0] + out.bmin[1] + out.bmin[2] + out.bmax[0] + out.bmax[1] + out.bmax[2]))
        return "the geometry holds a vertex that is not a finite number";
    out.bmax[1] += settings.agentHeight;
    return {};
}

rcConfig BaseConfig(const NavMeshBuildSettings& settings) {
    rcConfig cfg;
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
    return cfg;
}

void SetTileBounds(rcConfig& cfg, float x, float z, float minY, float maxY) {
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = x - border;
    cfg.bmin[1] = minY;
    cfg.bmin[2] = z - border;
    cfg.bmax[0] = x + tileWorld + border;
    cfg.bmax[1] = maxY;
    cfg.bmax[2] = z + tileWorld + border;
}

rcCompactHeightfield* BuildCompactTile(rcContext& ctx, const rcConfig& cfg, const PreparedSource& prepared,
                                       const std::vector<int>& triangles, const std::vector<int>& boxes,
                                       const std::function<bool(rcContext&, rcHeightfield&)>& adjust,
                                       const char*& failedStep) {
    rcHeightfield* solid = rcAllocHeightfield();
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        failedStep = "heightfield";
        rcFreeHeightField(solid);
        return nullptr;
    }
    auto fail = [&](const char* step) -> rcCompactHeightfield* {
        failedStep = step;
        rcFreeHeightField(solid);
        return nullptr;
    };
    const float* verts = prepared.source->vertices().data();
    // Forbidden geometry goes in last without merge slack, so that a forbidden top stays
    // forbidden over a walkable floor just below it, while a walkable floor above still wins.
    for (int pass = 0; pass < 2; ++pass) {
        const int mergeThr = pass == 0 ? cfg.walkableClimb : 0;
        for (int b : boxes) {
            unsigned char area = prepared.boxAreas[static_cast<size_t>(b)];
            if ((area == FORBIDDEN_AREA) != (pass == 1)) continue;
            if (!RasterizeBox(ctx, prepared.source->boxes()[static_cast<size_t>(b)], area, *solid, mergeThr))
                return fail("rasterisation");
        }
        for (int t : triangles) {
            unsigned char area = prepared.triangleAreas[static_cast<size_t>(t)];
            if ((area == FORBIDDEN_AREA) != (pass == 1)) continue;
            const float* v = verts + static_cast<size_t>(t) * 9;
            if (!rcRasterizeTriangle(&ctx, v, v + 3, v + 6, area, *solid, mergeThr)) return fail("rasterisation");
        }
    }
    if (adjust && !adjust(ctx, *solid)) return fail("rasterisation");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    FilterLedgeSpans(cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        rcFreeCompactHeightfield(chf);
        return fail("compaction");
    }
    rcFreeHeightField(solid);
    // Before erosion, so that agents keep their radius from forbidden geometry as from walls.
    for (int i = 0; i < chf->spanCount; ++i) {
        if (chf->areas[i] == FORBIDDEN_AREA) chf->areas[i] = RC_NULL_AREA;
    }
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        failedStep = "erosion";
        rcFreeCompactHeightfield(chf);
        return nullptr;
    }
    return chf;
}

dtNavMeshCreateParams TileParams(const TilePolygons& polygons, const rcConfig& cfg,
                                 const NavMeshBuildSettings& settings) {
    for (int i = 0; i < polygons.polyCount; ++i) {
        // One walkable area (Detour's area 0) and one flag that the default filter includes.
        polygons.areas[i] = 0;
        polygons.flags[i] = 1;
    }
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = polygons.verts;
    params.vertCount = polygons.vertCount;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.polyCount;
    params.nvp = polygons.vertsPerPoly;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    return params;
}

void RunOnWorkers(int count, const std::function<void(int)>& job) {
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next++; i < count; i = next++) job(i);
    };
    const int threads = std::clamp(ThreadsAvailable(), 1, std::clamp(count, 1, MAX_WORKERS));
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
    for (auto& thread : pool) thread.join();
}

}  // namespace Engine
