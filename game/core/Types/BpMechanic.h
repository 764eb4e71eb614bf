// Mechanics a battle-pass level unlocks.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(BpMechanic, Vending, Switch, Rabubas);

}  // namespace Types
