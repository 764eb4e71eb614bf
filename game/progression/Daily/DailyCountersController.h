// The daily task's progress, kept in the profile (GameState::DailyCounters) under the counters'
// names and saved at every change. Without a GameState every counter reads 0 and nothing is kept.
#pragma once

#include "game/core/Types/DailyCounter.h"

namespace Daily {

class DailyCountersController {
public:
    DailyCountersController() = delete;

    // 0 when never counted.
    static int Get(DailyCounter counter);
    // One more, saturating at the largest int.
    static void Inc(DailyCounter counter);
    static void Set(DailyCounter counter, int value);
};

}  // namespace Daily
