// Progress counters of the daily task, saved under their names.
#pragma once

#include "engine/core/EnumNames.h"

namespace Daily {

ENGINE_NAMED_ENUM(DailyCounter, FloorFinished, AlteredEvaded, ItemCollected, RoomFinished);

}  // namespace Daily
