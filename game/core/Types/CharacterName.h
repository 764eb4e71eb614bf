// Player characters; Vexlo and Bananimo have no rows in the balance tables.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(CharacterName, Vexlo, Bananimo, Rollie = 2, Suk, Eg, Ballie, Chordy, Razzy, Pigi, Sam = 9, Ssanik,
                  Roro, Celestia, Snappy = 13);

}  // namespace Types
