// Registry of the living player characters.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class LiveCharactersRegistry : public Registry<LiveCharactersRegistry> {};

}  // namespace Registries
