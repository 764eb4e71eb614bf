// Registry of the altered characters' start points.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class SpawnPointsRegistry : public Registry<SpawnPointsRegistry> {};

}  // namespace Registries
