// Registry of the character this player controls.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class ControlledCharacterRegistry : public Registry<ControlledCharacterRegistry> {};

}  // namespace Registries
