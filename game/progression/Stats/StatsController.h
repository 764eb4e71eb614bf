// The run's statistics as the rest of the game reads and counts them: GameState::Stats, where a key
// never counted reads as 0.
//
// The values are run state (cleared when a run starts, never saved). Without a GameState every
// read gives 0 and every write does nothing. Counts stop at the largest int rather than wrap. Main
// thread only.
#pragma once

#include "game/core/Types/Stats.h"

namespace Stats {

class StatsController {
public:
    StatsController() = delete;

    static int Get(Types::Stats key);
    // Adds `value` (1 when not given) to the key, counting from 0 when it is absent.
    static void Inc(Types::Stats key, int value = 1);
    static void Set(Types::Stats key, int value);
};

}  // namespace Stats
