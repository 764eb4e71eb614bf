// Where a disc may stand on a floor.
#pragma once

#include "game/core/Registries/DiscPointRegistry.h"
#include "game/world/Level/MarkerPoint.h"

namespace Level {

class DiscPoint : public MarkerPoint<Registries::DiscPointRegistry> {};

}  // namespace Level
