// Kind of skill check; the game only ever raises Bar.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(CheckType, Bar, Switch);

}  // namespace Types
