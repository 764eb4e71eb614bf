// Characters met in floor encounters; the names go to analytics.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Encounter, Brummo, Tony, George, Eggbert, Zurezor, Marco, Razzy, Picasso, Sam, Spike, Roro = 10,
                  Celestia = 11);

}  // namespace Types
