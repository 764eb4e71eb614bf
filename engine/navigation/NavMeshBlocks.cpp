#include "engine/navigation/internal/NavMeshBlocks.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <unordered_map>

#include "engine/core/Format.h"
#include "engine/navigation/internal/NavMeshData.h"

namespace Engine {

namespace {

// Two placed pieces are the same piece when their geometry, measured from each piece's corner,
// agrees within a millimetre: copies of one template, wherever placed, however their world
// positions rounded. Directions of upright boxes come from rotations alone and agree closer.
constexpr float SAME_POSITION = 1e-3f;
constexpr float SAME_DIRECTION = 1e-5f;

// Tile-cache layers are kept as they are: a floor's pieces hold a few hundred kilobytes, and
// packing them would only cost time when obstacles are carved.
struct StoredLayerCodec : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// A region marked unwalkable in a tile layer: a box turned about the vertical, in the space of
// the layer it is marked in.
struct Carve {
    float center[3];
    float halfExtents[3];
    // Detour's encoding of the turn: half the (x, z) of the box's own x axis, swapped.
    float rotAux[2];
    // World rectangle and heights it reaches, for finding the tiles it touches.
    Bounds2 reach;
    float minY, maxY;
};

struct CachedLayer {
    // The layer as the tile cache stores it, in the piece's space.
    std::vector<unsigned char> layer;
    // Detour tile data built from it with nothing carved; empty when nothing there is walkable.
    std::vector<unsigned char> tile;
    int polygons = 0;
    float minY = 0, maxY = 0;
};

struct CachedTile {
    // Tile column and row within the piece.
    int x = 0, z = 0;
    std::vector<CachedLayer> layers;
};

struct CachedPiece {
    std::string key;
    NavMeshBuildSettings settings;
    int tilesX = 0, tilesZ = 0;
    // Measured from the piece's corner.
    NavMeshSource geometry;
    // Filled by the build: the tiles with anything walkable, or why the build failed.
    std::vector<CachedTile> tiles;
    std::string error;
    size_t bytes = 0;
    uint64_t lastUse = 0;
    // Built ahead from a copy not placed: until a placed piece of exactly this geometry takes it
    // (whose own build it is, bit for bit), it stands for no other, so that a floor's tiles are the
    // ones its own first placement of the kind makes whether or not the kind was built ahead.
    bool ahead = false;
};

struct PieceCache {
    std::vector<std::unique_ptr<CachedPiece>> pieces;
    size_t bytes = 0;
    uint64_t builds = 0;
};

PieceCache& Cache() {
    static PieceCache cache;
    return cache;
}

// Whether `world`, measured from `origin`, is the geometry `local` holds.
bool SameGeometry(const NavMeshSource& local, const NavMeshSource& world, Vector3 origin) {
    if (local.vertices().size() != world.vertices().size() || local.boxes().size() != world.boxes().size() ||
        local.walkableFlags() != world.walkableFlags())
        return false;
    const float* l = local.vertices().data();
    const float* w = world.vertices().data();
    for (size_t i = 0, n = local.vertices().size(); i < n; i += 3) {
        if (!(std::fabs(w[i] - origin.x - l[i]) <= SAME_POSITION) ||
            !(std::fabs(w[i + 1] - origin.y - l[i + 1]) <= SAME_POSITION) ||
            !(std::fabs(w[i + 2] - origin.z - l[i + 2]) <= SAME_POSITION))
            return false;
    }
    auto near = [](Vector3 a, Vector3 b, float tolerance) {
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
               std::fabs(a.z - b.z) <= tolerance;
    };
    for (size_t i = 0; i < local.boxes().size(); ++i) {
        const NavMeshSource::Box& p = local.boxes()[i];
        const NavMeshSource::Box& q = world.boxes()[i];
        if (!near(p.center, q.center - origin, SAME_POSITION) || !near(p.halfSize, q.halfSize, SAME_POSITION) ||
            !(std::fabs(p.axisX - q.axisX) <= SAME_DIRECTION) || !(std::fabs(p.axisZ - q.axisZ) <= SAME_DIRECTION) ||
            p.walkable != q.walkable)
            return false;
    }
    return true;
}

NavMeshSource Localize(const NavMeshSource& world, Vector3 origin);

// Whether `world`, measured from `origin`, is bit for bit the geometry `local` holds.
bool IdenticalGeometry(const NavMeshSource& local, const NavMeshSource& world, Vector3 origin) {
    if (local.vertices().size() != world.vertices().size() || local.boxes().size() != world.boxes().size())
        return false;
    const NavMeshSource moved = Localize(world, origin);
    if (moved.vertices() != local.vertices() || moved.walkableFlags() != local.walkableFlags()) return false;
    const auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    for (size_t i = 0; i < local.boxes().size(); ++i) {
        const NavMeshSource::Box& p = local.boxes()[i];
        const NavMeshSource::Box& q = moved.boxes()[i];
        if (!same(p.center, q.center) || !same(p.halfSize, q.halfSize) || p.axisX != q.axisX || p.axisZ != q.axisZ ||
            p.walkable != q.walkable)
            return false;
    }
    return true;
}

// The piece's geometry moved so that `origin` is at zero.
NavMeshSource Localize(const NavMeshSource& world, Vector3 origin) {
    NavMeshSource local;
    const std::vector<float>& v = world.vertices();
    for (int t = 0; t < world.triangleCount(); ++t) {
        const float* p = v.data() + static_cast<size_t>(t) * 9;
        local.AddTriangle(FromRecast(p) - origin, FromRecast(p + 3) - origin, FromRecast(p + 6) - origin,
                          world.walkableFlags()[static_cast<size_t>(t)] != 0);
    }
    for (NavMeshSource::Box b : world.boxes()) {
        b.center = b.center - origin;
        local.AddBox(b);
    }
    return local;
}

// Where each piece goes on the common grid.
struct Placement {
    // Tile of the piece's corner, counted from the grid's origin.
    int tileX = 0, tileZ = 0;
    int tilesX = 0, tilesZ = 0;
    Vector3 origin;
};

std::string PlanLayout(const std::vector<PlacedPiece>& pieces, const NavMeshBuildSettings& settings,
                       std::vector<Placement>& out, float& gridX, float& gridZ) {
    // A layer stores its width and height in a byte each.
    if (settings.tileSize > 255)
        return Format("tileSize {0} is over the 255 cells a piece's tile may have", settings.tileSize);
    const float tile = static_cast<float>(settings.tileSize) * settings.cellSize;
    const float tolerance = 0.05f * settings.cellSize;
    out.resize(pieces.size());
    gridX = pieces.front().footprint.minX;
    gridZ = pieces.front().footprint.minZ;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PlacedPiece& p = pieces[i];
        const float width = p.footprint.maxX - p.footprint.minX, depth = p.footprint.maxZ - p.footprint.minZ;
        if (!(width > tolerance && depth > tolerance)) {
            return Format("piece '{0}' has no footprint; give its NavMeshBlock a width and a depth", p.name);
        }
        // More tiles than one mesh can address (which also keeps what follows within an int).
        if (!(width / tile * (depth / tile) <= (1 << 14))) {
            return Format("piece '{0}' is {1:F0} x {2:F0} m, more {3:F2} m tiles than one mesh can address", p.name,
                          width, depth, tile);
        }
        const long tilesX = std::lround(width / tile), tilesZ = std::lround(depth / tile);
        if (tilesX < 1 || tilesZ < 1 || std::fabs(static_cast<float>(tilesX) * tile - width) > tolerance ||
            std::fabs(static_cast<float>(tilesZ) * tile - depth) > tolerance) {
            return Format(
                "piece '{0}' is {1:F2} x {2:F2} m, not a whole number of {3:F2} m tiles (tileSize x cellSize)", p.name,
                width, depth, tile);
        }
        const double kx = std::round((p.footprint.minX - gridX) / tile),
                     kz = std::round((p.footprint.minZ - gridZ) / tile);
        const float x = gridX + static_cast<float>(kx) * tile, z = gridZ + static_cast<float>(kz) * tile;
        if (std::fabs(x - p.footprint.minX) > tolerance || std::fabs(z - p.footprint.minZ) > tolerance ||
            std::fabs(kx) > 1e6 || std::fabs(kz) > 1e6) {
            return Format(
                "piece '{0}' has its corner at ({1:F2}, {2:F2}), off the {3:F2} m grid that piece '{4}' "
                "sets",
                p.name, p.footprint.minX, p.footprint.minZ, tile, pieces.front().name);
        }
        out[i] = {static_cast<int>(kx),
                  static_cast<int>(kz),
                  static_cast<int>(tilesX),
                  static_cast<int>(tilesZ),
                  {x, p.baseY, z}};
    }
    std::unordered_map<uint64_t, size_t> owners;
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (int dz = 0; dz < out[i].tilesZ; ++dz) {
            for (int dx = 0; dx < out[i].tilesX; ++dx) {
                const uint64_t cell = static_cast<uint64_t>(static_cast<uint32_t>(out[i].tileX + dx)) << 32 |
                                      static_cast<uint32_t>(out[i].tileZ + dz);
                auto [it, fresh] = owners.emplace(cell, i);
                if (!fresh) {
                    return Format("pieces '{0}' and '{1}' overlap", pieces[it->second].name, pieces[i].name);
                }
            }
        }
    }
    return {};
}

// Detour tile data from a stored layer with `carves` marked unwalkable; `data` stays null when
// nothing walkable is left. The data is Detour's to free (dtFree).
bool PolygonizeLayer(const std::vector<unsigned char>& stored, std::span<const Carve> carves, const rcConfig& cfg,
                     const NavMeshBuildSettings& settings, unsigned char*& data, int& size, int& polygons) {
    data = nullptr;
    size = 0;
    polygons = 0;
    dtTileCacheAlloc alloc;
    StoredLayerCodec codec;
    dtTileCacheLayer* layer = nullptr;
    dtTileCacheContourSet* contours = nullptr;
    dtTileCachePolyMesh* mesh = nullptr;
    auto cleanup = [&](bool ok) {
        dtFreeTileCachePolyMesh(&alloc, mesh);
        dtFreeTileCacheContourSet(&alloc, contours);
        dtFreeTileCacheLayer(&alloc, layer);
        return ok;
    };
    // Decompressing only reads the stored bytes.
    if (dtStatusFailed(dtDecompressTileCacheLayer(&alloc, &codec, const_cast<unsigned char*>(stored.data()),
                                                  static_cast<int>(stored.size()), &layer)))
        return cleanup(false);
    const float* orig = layer->header->bmin;
    for (const Carve& c : carves) {
        dtMarkBoxArea(*layer, orig, cfg.cs, cfg.ch, c.center, c.halfExtents, c.rotAux, DT_TILECACHE_NULL_AREA);
    }
    contours = dtAllocTileCacheContourSet(&alloc);
    mesh = dtAllocTileCachePolyMesh(&alloc);
    if (!contours || !mesh || dtStatusFailed(dtBuildTileCacheRegions(&alloc, *layer, cfg.walkableClimb)) ||
        dtStatusFailed(
            dtBuildTileCacheContours(&alloc, *layer, cfg.walkableClimb, cfg.maxSimplificationError, *contours)) ||
        dtStatusFailed(dtBuildTileCachePolyMesh(&alloc, *contours, *mesh)))
        return cleanup(false);
    if (mesh->npolys == 0) return cleanup(true);
    dtNavMeshCreateParams params = TileParams(
        {mesh->verts, mesh->nverts, mesh->polys, mesh->areas, mesh->flags, mesh->npolys, DT_VERTS_PER_POLYGON}, cfg,
        settings);
    params.tileX = layer->header->tx;
    params.tileY = layer->header->ty;
    params.tileLayer = layer->header->tlayer;
    dtVcopy(params.bmin, layer->header->bmin);
    dtVcopy(params.bmax, layer->header->bmax);
    polygons = mesh->npolys;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        data = nullptr;
        size = 0;
        return cleanup(false);
    }
    return cleanup(true);
}

// Moves Detour tile data by `offset` and gives it its place (x, z) on the mesh's tile grid. The
// walk over the data follows the layout dtNavMesh::addTile reads.
void PlaceTile(unsigned char* data, Vector3 offset, int x, int z) {
    auto* header = reinterpret_cast<dtMeshHeader*>(data);
    header->x = x;
    header->y = z;
    const float shift[3] = {offset.x, offset.y, offset.z};
    auto move = [&](float* points, int count) {
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < 3; ++k) points[i * 3 + k] += shift[k];
    };
    move(header->bmin, 1);
    move(header->bmax, 1);
    unsigned char* d = data + dtAlign4(sizeof(dtMeshHeader));
    move(reinterpret_cast<float*>(d), header->vertCount);
    d += dtAlign4(static_cast<int>(sizeof(float)) * 3 * header->vertCount);
    d += dtAlign4(static_cast<int>(sizeof(dtPoly)) * header->polyCount);
    d += dtAlign4(static_cast<int>(sizeof(dtLink)) * header->maxLinkCount);
    d += dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * header->detailMeshCount);
    move(reinterpret_cast<float*>(d), header->detailVertCount);
    d += dtAlign4(static_cast<int>(sizeof(float)) * 3 * header->detailVertCount);
    d += dtAlign4(static_cast<int>(sizeof(unsigned char)) * 4 * header->detailTriCount);
    // The bounding-volume tree is quantised from the tile's own minimum corner: it moves with it.
    d += dtAlign4(static_cast<int>(sizeof(dtBVNode)) * header->bvNodeCount);
    auto* connections = reinterpret_cast<dtOffMeshConnection*>(d);
    for (int i = 0; i < header->offMeshConCount; ++i) move(connections[i].pos, 2);
}

// Builds one tile of a piece: the piece's geometry (measured from its corner), with the columns
// outside its footprint copying the nearest column inside it, so that the piece is built as if its
// floor and walls went on past its edges, as its neighbours' usually do; then its tile-cache
// layers, and the Detour tile of each with nothing carved. Reads the piece only.
void BuildPieceTile(const CachedPiece& piece, const PreparedSource& prepared, CachedTile& out, std::string& error) {
    CaptureContext ctx;
    rcConfig cfg = BaseConfig(piece.settings);
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    SetTileBounds(cfg, static_cast<float>(out.x) * tileWorld, static_cast<float>(out.z) * tileWorld, prepared.bmin[1],
                  prepared.bmax[1]);
    // Touching counts: a floor whose edge lies on the tile's border still rasterises into it.
    auto touches = [&](float minX, float maxX, float minZ, float maxZ) {
        return minX <= cfg.bmax[0] && cfg.bmin[0] <= maxX && minZ <= cfg.bmax[2] && cfg.bmin[2] <= maxZ;
    };
    std::vector<int> triangles, boxes;
    const float* v = piece.geometry.vertices().data();
    for (int t = 0; t < piece.geometry.triangleCount(); ++t) {
        const float* p = v + static_cast<size_t>(t) * 9;
        if (touches(std::min({p[0], p[3], p[6]}), std::max({p[0], p[3], p[6]}), std::min({p[2], p[5], p[8]}),
                    std::max({p[2], p[5], p[8]})))
            triangles.push_back(t);
    }
    for (size_t i = 0; i < piece.geometry.boxes().size(); ++i) {
        const Bounds2 b = Footprint(piece.geometry.boxes()[i]);
        if (touches(b.minX, b.maxX, b.minZ, b.maxZ)) boxes.push_back(static_cast<int>(i));
    }

    // The footprint in this tile's heightfield columns.
    const int x0 = cfg.borderSize - out.x * cfg.tileSize, x1 = x0 + piece.tilesX * cfg.tileSize - 1;
    const int z0 = cfg.borderSize - out.z * cfg.tileSize, z1 = z0 + piece.tilesZ * cfg.tileSize - 1;
    auto extend = [&](rcContext& c, rcHeightfield& hf) {
        for (int z = 0; z < hf.height; ++z) {
            for (int x = 0; x < hf.width; ++x) {
                if ((x >= x0 && x <= x1 && z >= z0 && z <= z1) || hf.spans[x + z * hf.width]) continue;
                for (const rcSpan* s = hf.spans[std::clamp(x, x0, x1) + std::clamp(z, z0, z1) * hf.width]; s;
                     s = s->next) {
                    if (!rcAddSpan(&c, hf, x, z, static_cast<unsigned short>(s->smin),
                                   static_cast<unsigned short>(s->smax), static_cast<unsigned char>(s->area), 0))
                        return false;
                }
            }
        }
        return true;
    };
    auto fail = [&](const char* step) {
        error = Format("piece '{0}', tile ({1}, {2}): {3} failed{4}{5}", piece.key, out.x, out.z, step,
                       ctx.errors.empty() ? "" : ": ", ctx.errors);
    };
    const char* failedStep = "";
    rcCompactHeightfield* chf = BuildCompactTile(ctx, cfg, prepared, triangles, boxes, extend, failedStep);
    if (!chf) return fail(failedStep);
    rcHeightfieldLayerSet* layers = nullptr;
    auto cleanup = [&] {
        rcFreeHeightfieldLayerSet(layers);
        rcFreeCompactHeightfield(chf);
    };
    // Drops the islands too small to keep, as a full build's regions do (islands that reach the
    // tile's border stay: their size is not known here).
    if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) {
        cleanup();
        return fail("regions");
    }
    for (int i = 0; i < chf->spanCount; ++i) {
        if (chf->spans[i].reg == 0) chf->areas[i] = RC_NULL_AREA;
    }
    layers = rcAllocHeightfieldLayerSet();
    if (!layers || !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *layers)) {
        cleanup();
        return fail("layers");
    }
    StoredLayerCodec codec;
    for (int i = 0; i < layers->nlayers; ++i) {
        const rcHeightfieldLayer& l = layers->layers[i];
        dtTileCacheLayerHeader header;
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = out.x;
        header.ty = out.z;
        header.tlayer = i;
        dtVcopy(header.bmin, l.bmin);
        dtVcopy(header.bmax, l.bmax);
        header.width = static_cast<unsigned char>(l.width);
        header.height = static_cast<unsigned char>(l.height);
        header.minx = static_cast<unsigned char>(l.minx);
        header.maxx = static_cast<unsigned char>(l.maxx);
        header.miny = static_cast<unsigned char>(l.miny);
        header.maxy = static_cast<unsigned char>(l.maxy);
        header.hmin = static_cast<unsigned short>(l.hmin);
        header.hmax = static_cast<unsigned short>(l.hmax);
        unsigned char* stored = nullptr;
        int storedSize = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&codec, &header, l.heights, l.areas, l.cons, &stored, &storedSize))) {
            cleanup();
            return fail("layer storage");
        }
        CachedLayer& layer = out.layers.emplace_back();
        layer.layer.assign(stored, stored + storedSize);
        dtFree(stored);
        layer.minY = l.bmin[1];
        layer.maxY = l.bmax[1];
        unsigned char* tile = nullptr;
        int tileSize = 0;
        if (!PolygonizeLayer(layer.layer, {}, cfg, piece.settings, tile, tileSize, layer.polygons)) {
            cleanup();
            return fail("polygon mesh");
        }
        if (tile) layer.tile.assign(tile, tile + tileSize);
        dtFree(tile);
    }
    cleanup();
}

size_t BytesOf(const CachedPiece& piece) {
    size_t bytes = sizeof(CachedPiece) + piece.key.size() + piece.geometry.vertices().size() * sizeof(float) +
                   piece.geometry.walkableFlags().size() + piece.geometry.boxes().size() * sizeof(NavMeshSource::Box);
    for (const CachedTile& tile : piece.tiles) {
        bytes += sizeof(CachedTile);
        for (const CachedLayer& layer : tile.layers)
            bytes += sizeof(CachedLayer) + layer.layer.size() + layer.tile.size();
    }
    return bytes;
}

// Builds every tile of the pieces given, on worker threads; a piece that fails keeps its error.
void BuildPieces(const std::vector<CachedPiece*>& pieces) {
    std::vector<PreparedSource> prepared(pieces.size());
    struct Job {
        size_t piece;
        CachedTile tile;
        std::string error;
    };
    std::vector<Job> jobs;
    for (size_t i = 0; i < pieces.size(); ++i) {
        CachedPiece& piece = *pieces[i];
        if (piece.geometry.empty()) continue;
        if (std::string problem = Prepare(piece.geometry, piece.settings, prepared[i]); !problem.empty()) {
            piece.error = Format("piece '{0}': {1}", piece.key, problem);
            continue;
        }
        for (int z = 0; z < piece.tilesZ; ++z)
            for (int x = 0; x < piece.tilesX; ++x) jobs.push_back({i, CachedTile{x, z, {}}, {}});
    }
    RunOnWorkers(static_cast<int>(jobs.size()), [&](int j) {
        Job& job = jobs[static_cast<size_t>(j)];
        BuildPieceTile(*pieces[job.piece], prepared[job.piece], job.tile, job.error);
    });
    for (Job& job : jobs) {
        CachedPiece& piece = *pieces[job.piece];
        if (!job.error.empty()) {
            if (piece.error.empty()) piece.error = std::move(job.error);
        } else if (!job.tile.layers.empty()) {
            piece.tiles.push_back(std::move(job.tile));
        }
    }
    for (CachedPiece* piece : pieces) {
        if (!piece->error.empty()) piece->tiles.clear();
        piece->bytes = BytesOf(*piece);
    }
}

// Every piece of obstacle geometry as a carve, in world space: widened by the agent radius, and
// reaching down an agent height, where a floor under it has no headroom.
std::vector<Carve> MakeCarves(const NavMeshSource& obstacles, const NavMeshBuildSettings& settings) {
    std::vector<Carve> carves;
    const float r = settings.agentRadius, h = settings.agentHeight;
    auto add = [&](Vector3 center, float halfX, float halfZ, float minY, float maxY, float axisX, float axisZ) {
        Carve& c = carves.emplace_back();
        const float lo = minY - h;
        c.center[0] = center.x;
        c.center[1] = (lo + maxY) * 0.5f;
        c.center[2] = center.z;
        c.halfExtents[0] = halfX + r;
        c.halfExtents[1] = (maxY - lo) * 0.5f;
        c.halfExtents[2] = halfZ + r;
        c.rotAux[0] = axisZ * 0.5f;
        c.rotAux[1] = axisX * 0.5f;
        NavMeshSource::Box reach{center, {halfX + r, 0, halfZ + r}, axisX, axisZ, false};
        c.reach = Footprint(reach);
        c.minY = lo;
        c.maxY = maxY;
    };
    const float* v = obstacles.vertices().data();
    for (int t = 0; t < obstacles.triangleCount(); ++t) {
        const float* p = v + static_cast<size_t>(t) * 9;
        const float minX = std::min({p[0], p[3], p[6]}), maxX = std::max({p[0], p[3], p[6]});
        const float minY = std::min({p[1], p[4], p[7]}), maxY = std::max({p[1], p[4], p[7]});
        const float minZ = std::min({p[2], p[5], p[8]}), maxZ = std::max({p[2], p[5], p[8]});
        add({(minX + maxX) * 0.5f, 0, (minZ + maxZ) * 0.5f}, (maxX - minX) * 0.5f, (maxZ - minZ) * 0.5f, minY, maxY, 1,
            0);
    }
    for (const NavMeshSource::Box& b : obstacles.boxes()) {
        add(b.center, b.halfSize.x, b.halfSize.z, b.center.y - b.halfSize.y, b.center.y + b.halfSize.y, b.axisX,
            b.axisZ);
    }
    return carves;
}

// The cache entry that matches the piece placed at `place`, or null: one a placed piece made, else
// one built ahead of exactly its geometry, which a placed piece (not `ahead`) takes as its own.
CachedPiece* Find(const PlacedPiece& piece, const Placement& place, const NavMeshBuildSettings& settings,
                  bool ahead = false) {
    CachedPiece* builtAhead = nullptr;
    for (auto& held : Cache().pieces) {
        // Cheapest first: most entries differ in their key.
        if (held->key != piece.key || held->tilesX != place.tilesX || held->tilesZ != place.tilesZ ||
            !(held->settings == settings))
            continue;
        if (!held->ahead && SameGeometry(held->geometry, piece.geometry, place.origin)) return held.get();
        if (held->ahead && !builtAhead && IdenticalGeometry(held->geometry, piece.geometry, place.origin))
            builtAhead = held.get();
    }
    if (builtAhead && !ahead) builtAhead->ahead = false;
    return builtAhead;
}

// The cache entry for the piece placed at `place`: the one held that matches it, or a new one, to
// be built (`isNew`).
CachedPiece* FindOrAdd(const PlacedPiece& piece, const Placement& place, const NavMeshBuildSettings& settings,
                       bool& isNew, bool ahead = false) {
    PieceCache& cache = Cache();
    if (CachedPiece* held = Find(piece, place, settings, ahead)) {
        isNew = false;
        return held;
    }
    isNew = true;
    auto entry = std::make_unique<CachedPiece>();
    entry->ahead = ahead;
    entry->key = piece.key;
    entry->settings = settings;
    entry->tilesX = place.tilesX;
    entry->tilesZ = place.tilesZ;
    entry->geometry = Localize(piece.geometry, place.origin);
    return cache.pieces.emplace_back(std::move(entry)).get();
}

void Evict(uint64_t build) {
    PieceCache& cache = Cache();
    cache.bytes = 0;
    for (const auto& piece : cache.pieces) cache.bytes += piece->bytes;
    while (cache.bytes > PIECE_CACHE_BUDGET) {
        auto oldest = std::min_element(cache.pieces.begin(), cache.pieces.end(),
                                       [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
        if (oldest == cache.pieces.end() || (*oldest)->lastUse == build) return;
        cache.bytes -= (*oldest)->bytes;
        cache.pieces.erase(oldest);
    }
}

}  // namespace

namespace {

// Where the pieces go and what each is built from: the cache's entry of each, by the pieces' order.
struct PieceLayout {
    std::vector<Placement> placements;
    float gridX = 0, gridZ = 0;
    std::vector<CachedPiece*> used;
};

// Every piece's entry in the cache, building the kinds not there yet; why one failed, else empty.
std::string GatherPieces(const std::vector<PlacedPiece>& pieces, const NavMeshBuildSettings& settings,
                         PieceLayout& layout, NavMeshBuildStats& stats) {
    PieceCache& cache = Cache();
    const uint64_t buildId = ++cache.builds;
    layout.used.assign(pieces.size(), nullptr);
    std::vector<CachedPiece*> missing;
    for (size_t i = 0; i < pieces.size(); ++i) {
        bool isNew = false;
        CachedPiece* entry = FindOrAdd(pieces[i], layout.placements[i], settings, isNew);
        if (isNew) {
            missing.push_back(entry);
        } else if (entry->lastUse != buildId) {
            ++stats.kindsReused;
        }
        entry->lastUse = buildId;
        layout.used[i] = entry;
    }
    stats.pieces = static_cast<int>(pieces.size());
    stats.kindsBuilt = static_cast<int>(missing.size());
    BuildPieces(missing);
    for (CachedPiece* entry : missing) {
        if (!entry->error.empty()) {
            std::string error = entry->error;
            // Not kept: the next build tries again.
            std::erase_if(cache.pieces, [entry](const auto& p) { return p.get() == entry; });
            Evict(buildId);
            return error;
        }
    }
    Evict(buildId);
    return {};
}

// The mesh's shape: its origin at the lowest tile of any piece, room for every walkable tile.
struct MeshGrid {
    int minX = 0, minZ = 0;
    int maxPolys = 0;
    float tileWorld = 0;
    dtNavMeshParams params{};
};

// The grid the pieces' tiles fill; why they cannot make one mesh, else empty.
std::string PlanMesh(const PieceLayout& layout, const NavMeshBuildSettings& settings, MeshGrid& grid) {
    int tileCount = 0;
    grid.minX = layout.placements.front().tileX;
    grid.minZ = layout.placements.front().tileZ;
    for (size_t i = 0; i < layout.placements.size(); ++i) {
        grid.minX = std::min(grid.minX, layout.placements[i].tileX);
        grid.minZ = std::min(grid.minZ, layout.placements[i].tileZ);
        for (const CachedTile& tile : layout.used[i]->tiles)
            for (const CachedLayer& layer : tile.layers) tileCount += layer.polygons > 0 ? 1 : 0;
    }
    if (tileCount == 0) return "nothing in the pieces is walkable for these agent settings";
    const int tileBits = TileBits(tileCount);
    if (tileBits > 14) {
        return Format("the pieces make {0} tiles, more than one mesh can address; raise tileSize", tileCount);
    }
    grid.maxPolys = 1 << (TILE_AND_POLY_BITS - tileBits);
    grid.tileWorld = static_cast<float>(settings.tileSize) * settings.cellSize;
    std::memset(&grid.params, 0, sizeof(grid.params));
    grid.params.orig[0] = layout.gridX + static_cast<float>(grid.minX) * grid.tileWorld;
    grid.params.orig[2] = layout.gridZ + static_cast<float>(grid.minZ) * grid.tileWorld;
    grid.params.tileWidth = grid.tileWorld;
    grid.params.tileHeight = grid.tileWorld;
    grid.params.maxTiles = 1 << tileBits;
    grid.params.maxPolys = grid.maxPolys;
    return {};
}

// Adds every walkable layer of every piece to `mesh`, carving the obstacles over it where they
// reach; why a tile could not go in, else empty. `polygons` counts what went in.
std::string AddPieceTiles(dtNavMesh& mesh, const std::vector<PlacedPiece>& pieces, const PieceLayout& layout,
                          const MeshGrid& grid, const NavMeshSource& obstacles, const NavMeshBuildSettings& settings,
                          NavMeshBuildStats& stats, int& polygons) {
    const std::vector<Carve> carves = MakeCarves(obstacles, settings);
    const rcConfig cfg = BaseConfig(settings);
    const float tileWorld = grid.tileWorld;
    std::vector<Carve> local;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Placement& place = layout.placements[i];
        for (const CachedTile& tile : layout.used[i]->tiles) {
            const float tileX = place.origin.x + static_cast<float>(tile.x) * tileWorld;
            const float tileZ = place.origin.z + static_cast<float>(tile.z) * tileWorld;
            const Bounds2 bounds{tileX, tileX + tileWorld, tileZ, tileZ + tileWorld};
            for (const CachedLayer& layer : tile.layers) {
                if (layer.polygons == 0) continue;
                local.clear();
                for (const Carve& c : carves) {
                    if (!c.reach.Overlaps(bounds) || c.maxY < layer.minY + place.origin.y ||
                        c.minY > layer.maxY + place.origin.y)
                        continue;
                    Carve& moved = local.emplace_back(c);
                    // Detour marks the cells whose corner, not centre, falls in the box: moving the
                    // box half a cell back marks those whose centre does.
                    moved.center[0] -= place.origin.x + 0.5f * cfg.cs;
                    moved.center[1] -= place.origin.y;
                    moved.center[2] -= place.origin.z + 0.5f * cfg.cs;
                }
                unsigned char* data = nullptr;
                int size = 0, count = layer.polygons;
                if (local.empty()) {
                    size = static_cast<int>(layer.tile.size());
                    data = static_cast<unsigned char*>(dtAlloc(layer.tile.size(), DT_ALLOC_PERM));
                    if (!data) return "out of memory for the pieces' tiles";
                    std::memcpy(data, layer.tile.data(), layer.tile.size());
                } else {
                    ++stats.carvedTiles;
                    if (!PolygonizeLayer(layer.layer, local, cfg, settings, data, size, count)) {
                        return Format("piece '{0}', tile ({1}, {2}): carving obstacles failed", pieces[i].name, tile.x,
                                      tile.z);
                    }
                    if (!data) continue;
                }
                if (count > grid.maxPolys) {
                    dtFree(data);
                    return Format(
                        "piece '{0}', tile ({1}, {2}) has {3} polygons, over the per-tile limit of "
                        "{4}; use a smaller tileSize",
                        pieces[i].name, tile.x, tile.z, count, grid.maxPolys);
                }
                PlaceTile(data, place.origin, place.tileX - grid.minX + tile.x, place.tileZ - grid.minZ + tile.z);
                // The mesh owns the tile data from here and frees it with itself.
                if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                    dtFree(data);
                    return Format("piece '{0}', tile ({1}, {2}): Detour refused the tile", pieces[i].name, tile.x,
                                  tile.z);
                }
                polygons += count;
                ++stats.tiles;
            }
        }
    }
    return {};
}

}  // namespace

PieceBuildResult BuildNavMeshFromPieces(const std::vector<PlacedPiece>& pieces, const NavMeshSource& obstacles,
                                        const NavMeshBuildSettings& settings, NavMeshBuildStats& stats) {
    PieceBuildResult result;
    NavMeshBuildResult& build = result.build;
    stats = {};
    if (std::string problem = settings.Validate(); !problem.empty()) {
        build = NavMeshBuildResult::Failure("invalid settings: " + problem);
        return result;
    }
    if (pieces.empty()) {
        build = NavMeshBuildResult::Failure("no pieces were found");
        return result;
    }
    PieceLayout layout;
    result.layoutProblem = PlanLayout(pieces, settings, layout.placements, layout.gridX, layout.gridZ);
    if (!result.layoutProblem.empty()) return result;
    if (std::string error = GatherPieces(pieces, settings, layout, stats); !error.empty()) {
        build = NavMeshBuildResult::Failure(std::move(error));
        return result;
    }
    MeshGrid grid;
    if (std::string error = PlanMesh(layout, settings, grid); !error.empty()) {
        build = NavMeshBuildResult::Failure(std::move(error));
        return result;
    }
    NavMeshHandle mesh = NewNavMesh(grid.params);
    if (!mesh) {
        build = NavMeshBuildResult::Failure("the navigation mesh could not be initialised");
        return result;
    }
    int polygons = 0;
    if (std::string error = AddPieceTiles(*mesh, pieces, layout, grid, obstacles, settings, stats, polygons);
        !error.empty()) {
        build = NavMeshBuildResult::Failure(std::move(error));
        return result;
    }
    if (polygons == 0) {
        build = NavMeshBuildResult::Failure("the obstacles cover everything walkable in the pieces");
        return result;
    }
    auto data = std::make_shared<NavMeshData>(mesh.release(), settings);
    if (!data->Valid()) {
        build = NavMeshBuildResult::Failure("the navigation query could not be initialised");
        return result;
    }
    stats.fromPieces = true;
    build = NavMeshBuildResult::Success(std::move(data));
    return result;
}

int WarmNavMeshPieces(const std::vector<PlacedPiece>& pieces, const NavMeshBuildSettings& settings, int maxKinds,
                      std::string& layoutProblem, bool ahead, int* built) {
    if (pieces.empty() || !settings.Validate().empty()) return 0;
    std::vector<Placement> placements;
    float gridX = 0, gridZ = 0;
    layoutProblem = PlanLayout(pieces, settings, placements, gridX, gridZ);
    if (!layoutProblem.empty()) return -1;
    PieceCache& cache = Cache();
    const uint64_t buildId = ++cache.builds;
    std::vector<CachedPiece*> missing;
    // Kinds left for later: one piece of each, to tell copies apart from other kinds.
    std::vector<size_t> later;
    for (size_t i = 0; i < pieces.size(); ++i) {
        CachedPiece* held = Find(pieces[i], placements[i], settings, ahead);
        if (!held && static_cast<int>(missing.size()) < maxKinds) {
            bool isNew = false;
            held = FindOrAdd(pieces[i], placements[i], settings, isNew, ahead);
            missing.push_back(held);
        }
        if (held) {
            held->lastUse = buildId;
            continue;
        }
        const bool seen = std::any_of(later.begin(), later.end(), [&](size_t j) {
            return pieces[j].key == pieces[i].key && placements[j].tilesX == placements[i].tilesX &&
                   placements[j].tilesZ == placements[i].tilesZ &&
                   SameGeometry(Localize(pieces[j].geometry, placements[j].origin), pieces[i].geometry,
                                placements[i].origin);
        });
        if (!seen) later.push_back(i);
    }
    BuildPieces(missing);
    if (built) {
        *built = static_cast<int>(
            std::count_if(missing.begin(), missing.end(), [](const CachedPiece* p) { return p->error.empty(); }));
    }
    std::erase_if(cache.pieces, [](const auto& p) { return !p->error.empty(); });
    Evict(buildId);
    return static_cast<int>(later.size());
}

bool NavMeshBlockCacheHolds(const std::string& key, const NavMeshBuildSettings& settings, bool orAhead) {
    const auto& pieces = Cache().pieces;
    return std::any_of(pieces.begin(), pieces.end(), [&](const auto& p) {
        return p->key == key && p->settings == settings && (orAhead || !p->ahead);
    });
}

void ClearNavMeshBlockCache() {
    Cache().pieces.clear();
    Cache().bytes = 0;
}

size_t NavMeshBlockCacheBytes() { return Cache().bytes; }

}  // namespace Engine
