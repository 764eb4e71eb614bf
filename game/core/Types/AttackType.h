// Kind of hit an attack deals: hearts, a machine's worth of unbanked oil, or the freeze.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(AttackType, Normal, Oil, Freeze);

}  // namespace Types
