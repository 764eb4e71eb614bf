// Run items; the in-run screens find each item's button by its name.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Items, Beans, HorseMilk, Alarm, Banana);

}  // namespace Types
