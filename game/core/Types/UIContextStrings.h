// Names of the text lines a screen context carries.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(UIContextStrings, DialogLine, HintLine);

}  // namespace Types
