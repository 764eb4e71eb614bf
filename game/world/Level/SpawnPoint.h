// Where an altered character starts on a floor, and where its reset puts it back.
#pragma once

#include "game/core/Registries/SpawnPointsRegistry.h"
#include "game/world/Level/MarkerPoint.h"

namespace Level {

class SpawnPoint : public MarkerPoint<Registries::SpawnPointsRegistry> {};

}  // namespace Level
