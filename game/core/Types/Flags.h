// One-time flags of the profile, saved under their names.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Flags, GotSpOneMachine, JoystickHintShown, LobbyGuidingLineShown);

}  // namespace Types
