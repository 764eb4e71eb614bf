// Registry of spawned floor objects.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class SpawnableRegistry : public Registry<SpawnableRegistry> {};

}  // namespace Registries
