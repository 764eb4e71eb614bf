// Rooms of the rooms pass.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(BpRoomName, Lobby, DepartmentA, DepartmentB, DepartmentC, ZurezorChallenge);

}  // namespace Types
