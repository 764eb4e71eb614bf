// Keeps its object in the MachineRegistry while enabled.
#pragma once

#include "game/core/Registries/MachineRegistry.h"
#include "game/core/Registries/RegisterBehavior.h"

namespace Registries {

class MachineRegisterBehavior : public RegisterBehavior<MachineRegistry> {};

}  // namespace Registries
