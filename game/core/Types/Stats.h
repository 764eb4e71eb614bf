// Keys of a run's statistics (NeuthCollected is oil).
#pragma once

#include "engine/core/EnumNames.h"

namespace Types {

ENGINE_NAMED_ENUM(Stats, Playtime, Floors, MachinesCompleted, NeuthCollected, MindCollected, ItemsCollected);

}  // namespace Types
