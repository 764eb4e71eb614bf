// Registry of the floor's machines.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class MachineRegistry : public Registry<MachineRegistry> {};

}  // namespace Registries
