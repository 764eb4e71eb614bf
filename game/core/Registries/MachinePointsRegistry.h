// Registry of machine marker points.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class MachinePointsRegistry : public Registry<MachinePointsRegistry> {};

}  // namespace Registries
