// Where a barrel may stand on a floor.
#pragma once

#include "game/core/Registries/BarrelPointRegistry.h"
#include "game/world/Level/MarkerPoint.h"

namespace Level {

class BarrelPoint : public MarkerPoint<Registries::BarrelPointRegistry> {};

}  // namespace Level
