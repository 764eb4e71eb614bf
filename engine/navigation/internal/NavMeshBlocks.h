// Navigation assembled from room pieces: tiles built once per distinct piece, kept in a
// process-wide cache, and placed at each piece's grid position (internal to the navigation folder).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/internal/NavMeshBuilder.h"
#include "engine/navigation/internal/NavMeshTileBuild.h"

namespace Engine {

// One placed piece as a build sees it.
struct PlacedPiece {
    // What the cache knows the piece's kind by (NavMeshBlock::CacheKey).
    std::string key;
    // For messages: the piece's object.
    std::string name;
    // The world rectangle the piece covers.
    Bounds2 footprint;
    // World height its geometry is measured from.
    float baseY = 0.0f;
    // Its geometry in world space.
    NavMeshSource geometry;
};

struct PieceBuildResult {
    NavMeshBuildResult build = NavMeshBuildResult::Failure("not built");
    // Set when the pieces do not fit one tile grid (nothing else is done): why, naming a piece.
    std::string layoutProblem;
};

// Places the pieces' tiles on one grid and carves `obstacles` (every other piece of geometry the
// surface collected) out of the tiles they reach: each triangle by its bounding box, each upright
// box by its own turned rectangle, both widened by the agent radius and reaching down an agent
// height below them. Pieces missing from the cache are built first, on worker threads. Main
// thread only (the cache is not locked); `stats` is filled as far as the build got.
PieceBuildResult BuildNavMeshFromPieces(const std::vector<PlacedPiece>& pieces, const NavMeshSource& obstacles,
                                        const NavMeshBuildSettings& settings, NavMeshBuildStats& stats);

// Builds up to `maxKinds` of the pieces' kinds the cache lacks, without assembling anything, and
// returns how many kinds are still missing; -1, with `layoutProblem` set, when the pieces do not
// fit one grid. A kind that fails to build is not kept (the assembling build reports it). With
// `ahead` the pieces are copies not placed on a floor: what they build serves only placed pieces of
// the very same geometry, bit for bit (placed ones match within a millimetre). `built`, when given,
// receives how many kinds were built now.
int WarmNavMeshPieces(const std::vector<PlacedPiece>& pieces, const NavMeshBuildSettings& settings, int maxKinds,
                      std::string& layoutProblem, bool ahead = false, int* built = nullptr);

// Whether the cache holds a piece of kind `key` built with `settings`, whatever its geometry, that
// a placed piece built or took (`orAhead`: or one built ahead that none took yet).
bool NavMeshBlockCacheHolds(const std::string& key, const NavMeshBuildSettings& settings, bool orAhead = false);

// Drops every cached piece.
void ClearNavMeshBlockCache();
// Bytes the cached pieces hold (their tile layers and tile data); kept under PIECE_CACHE_BUDGET by
// dropping the pieces used longest ago, never those of the build in progress.
size_t NavMeshBlockCacheBytes();
inline constexpr size_t PIECE_CACHE_BUDGET = 32u << 20;

}  // namespace Engine
