// Run results that battle-pass experience is computed from (Neuth is oil).
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(BpStat, Neuth, Mind, Floor);

}  // namespace Types
