// Where a TV may stand on a floor.
#pragma once

#include "game/core/Registries/TVPointRegistry.h"
#include "game/world/Level/MarkerPoint.h"

namespace Level {

class TVPoint : public MarkerPoint<Registries::TVPointRegistry> {};

}  // namespace Level
