// Where a machine may stand on a floor.
#pragma once

#include "game/core/Registries/MachinePointsRegistry.h"
#include "game/world/Level/MarkerPoint.h"

namespace Level {

class MachinePoint : public MarkerPoint<Registries::MachinePointsRegistry> {};

}  // namespace Level
