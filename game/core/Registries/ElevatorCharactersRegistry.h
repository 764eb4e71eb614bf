// Registry of the characters inside the elevator.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class ElevatorCharactersRegistry : public Registry<ElevatorCharactersRegistry> {};

}  // namespace Registries
