// A place altered characters wander to.
#pragma once

#include "game/core/Registries/WalkPointRegistry.h"
#include "game/world/Level/MarkerPoint.h"

namespace Level {

class WalkPoint : public MarkerPoint<Registries::WalkPointRegistry> {};

}  // namespace Level
