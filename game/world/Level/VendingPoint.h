// Where a floor's vending machine may stand: a room's own spot for it, its back to a wall.
#pragma once

#include "game/core/Registries/VendingPointsRegistry.h"
#include "game/world/Level/MarkerPoint.h"

namespace Level {

class VendingPoint : public MarkerPoint<Registries::VendingPointsRegistry> {};

}  // namespace Level
