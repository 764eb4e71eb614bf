/*
 * Resolves the name that marks a piece's kind.
 */
#include "engine/navigation/NavMeshBlock.h"

namespace Engine {

// Computed on each call, so later changes to `key` count.
std::string NavMeshBlock::CacheKey() const { return key.empty() ? name() : key; }

}  // namespace Engine
