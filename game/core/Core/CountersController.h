// The lifetime achievement counters kept in the profile, which gate some unlocks and are
// announced on the bus as they grow, up to their show limit.
#pragma once

#include <string>

#include "game/core/Types/Counter.h"

namespace Core {

class CountersController {
public:
    CountersController() = delete;

    // The counter's value; 0 when it was never changed or there is no GameState.
    static int Get(Types::Counter key);
    // Adds 1, saves the counters and announces the change.
    static void Inc(Types::Counter key);
    // Sets the value (it may go down), saves the counters and announces the change.
    static void Set(Types::Counter key, int value);
    // Set, only when `value` is above the current value.
    static void SetIfMax(Types::Counter key, int value);
    // The counter's caption (Attributes::CountersAttributes::GetCounterText) for its current value.
    static std::string GetString(Types::Counter key, bool hasLimit, int limit);

private:
    static void Store(Types::Counter key, int value);
};

}  // namespace Core
