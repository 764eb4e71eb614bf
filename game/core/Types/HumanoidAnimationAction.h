// Animation action of humanoid bodies, player and altered characters alike.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(HumanoidAnimationAction, Idle, Forward, Run, Interact, Fall, Bite, Jump, Glide, Fly);

}  // namespace Types
