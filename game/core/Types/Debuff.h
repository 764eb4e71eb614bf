// Debuffs laid on a character.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Debuff, Slow);

}  // namespace Types
