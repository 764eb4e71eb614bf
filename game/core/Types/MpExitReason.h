// Why the last online session ended, shown once the main scene is back.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(MpExitReason, None, GameNotFound, GameIsFull, Fail, Success);

}  // namespace Types
