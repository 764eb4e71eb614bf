// Kinds of altered characters; None (8) means no altered character and sits between Edgar and Sam.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(AlteredName, Vexlo, Rollie, Suk, Eg, Ballie, Chordy, Razzy, Edgar = 7, None = 8, Sam = 9,
                  Ssanik = 10);

}  // namespace Types
