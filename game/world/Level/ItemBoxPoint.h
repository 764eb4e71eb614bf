// Where an item box may stand on a floor.
#pragma once

#include "game/core/Registries/ItemBoxPointRegistry.h"
#include "game/world/Level/MarkerPoint.h"

namespace Level {

class ItemBoxPoint : public MarkerPoint<Registries::ItemBoxPointRegistry> {};

}  // namespace Level
