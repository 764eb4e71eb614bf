// Story trigger volumes.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Trigger, PrologueAltered, PrologueFinish, TutorialV3Altered);

}  // namespace Types
