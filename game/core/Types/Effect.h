// Sprite effects played at a position.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Effect, Dash, Attack, AltDash);

}  // namespace Types
