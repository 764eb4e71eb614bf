// Animation action of a ball-bodied player character.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(BallAnimationAction, Idle, Roll, RollFast, Jump, Downed);

}  // namespace Types
