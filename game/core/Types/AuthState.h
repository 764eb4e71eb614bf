// Progress of the games sign-in.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(AuthState, Loading, Success, Failed);

}  // namespace Types
