// Skins, each owned by one character; None is the character's own look.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Skin, None, TonyCat, ElephantGeorge, GlitterBallie);

}  // namespace Types
