// Kind of battle-pass reward: which member of a BpItem names it.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(BpType, Character, Skin, Mechanic, CustomSkin);

}  // namespace Types
