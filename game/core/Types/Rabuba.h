// Companions; None means no companion and is counted with the others.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Rabuba, None, Orange, Blue, Green, Pink, Purple);

}  // namespace Types
