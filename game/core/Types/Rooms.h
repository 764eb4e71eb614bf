// Themes of the room pieces of a floor; display names live in RoomsAttributes.
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Rooms, Library, Pools, Gardens, Museum, Fridge, Circus, Farm, Aqua, Playroom, Office = 9);

}  // namespace Types
