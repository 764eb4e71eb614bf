// Result of a skill check; the machine overlay shows the name itself.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(CheckResult, Fail, Nice, Excellent);

}  // namespace Types
