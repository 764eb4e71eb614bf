// Registry of the altered characters' wander targets.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class WalkPointRegistry : public Registry<WalkPointRegistry> {};

}  // namespace Registries
