// The steps of a Recast tile build that whole builds and room-piece builds share (internal).
#pragma once

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSource.h"

namespace Engine {

// Detour packs salt, tile and polygon into a 32-bit reference; 22 bits are shared by the tile
// and polygon indices (the salt keeps at least 10, so stale references fail their lookups).
inline constexpr int TILE_AND_POLY_BITS = 22;

// Bits of a polygon reference that address `tiles` tiles: log2 of the next power of two.
inline int TileBits(int tiles) {
    int bits = 0;
    while ((1 << bits) < tiles) ++bits;
    return bits;
}

// Keeps Recast's own error lines so that a failed tile can say why.
class CaptureContext : public rcContext {
public:
    CaptureContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    void doLog(rcLogCategory category, const char* msg, int len) override;
};

// A horizontal rectangle, world metres.
struct Bounds2 {
    float minX, maxX, minZ, maxZ;
    bool Overlaps(const Bounds2& other) const {
        return minX < other.maxX && other.minX < maxX && minZ < other.maxZ && other.minZ < maxZ;
    }
};

Bounds2 Footprint(const NavMeshSource::Box& box);

// A source with each triangle's and box's Recast area worked out once for all its tiles, and
// its bounds (the top raised by the agent height, room to stand on the highest surface).
struct PreparedSource {
    const NavMeshSource* source = nullptr;
    std::vector<unsigned char> triangleAreas;
    std::vector<unsigned char> boxAreas;
    float bmin[3], bmax[3];
};

// Empty when the source can be built, else why not (a vertex that is not a finite number).
std::string Prepare(const NavMeshSource& source, const NavMeshBuildSettings& settings, PreparedSource& out);

// The per-tile configuration without bounds: cells, agent limits, tile and border sizes.
rcConfig BaseConfig(const NavMeshBuildSettings& settings);

// Sets `cfg`'s bounds to one tile whose minimum corner is (x, z), widened by the border on every
// side so that the tile sees the walls just outside it and meets its neighbours without seams.
void SetTileBounds(rcConfig& cfg, float x, float z, float minY, float maxY);

// The walkable cells of one tile: a heightfield over `cfg`'s bounds with the listed triangles and
// boxes of `prepared` rasterised, `adjust` (when given) applied to it, then filtered, compacted
// and eroded by the agent radius. Null on failure, with `failedStep` naming the step.
rcCompactHeightfield* BuildCompactTile(rcContext& ctx, const rcConfig& cfg, const PreparedSource& prepared,
                                       const std::vector<int>& triangles, const std::vector<int>& boxes,
                                       const std::function<bool(rcContext&, rcHeightfield&)>& adjust,
                                       const char*& failedStep);

// The polygons of one tile as Detour takes them: each polygon made one walkable area with the flag
// the default filter includes (`areas` and `flags` are written), the agent sizes of `settings` and
// the cells of `cfg`; bounds, place on the grid and any detail mesh are the caller's to fill.
struct TilePolygons {
    unsigned short* verts;
    int vertCount;
    unsigned short* polys;
    unsigned char* areas;
    unsigned short* flags;
    int polyCount;
    int vertsPerPoly;
};
dtNavMeshCreateParams TileParams(const TilePolygons& polygons, const rcConfig& cfg,
                                 const NavMeshBuildSettings& settings);

// Runs job(0) .. job(count - 1) on up to as many threads as the process may run on at once
// (the calling thread among them), and returns when all are done. Jobs must not share state.
void RunOnWorkers(int count, const std::function<void(int)>& job);

}  // namespace Engine
