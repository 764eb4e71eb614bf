// What a pickup hands out.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Pickup, Oil, Mind);

}  // namespace Types
