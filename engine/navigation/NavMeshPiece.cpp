/*
 * Identifies a piece by its key, else by its name.
 */
#include "engine/navigation/NavMeshPiece.h"

namespace Engine {

std::string NavMeshPiece::CacheKey() const { return key.empty() ? name() : key; }

}  // namespace Engine
