// A counter and the value it must reach: the extra unlock condition of some characters and skins.
#pragma once

#include "game/core/Types/Counter.h"

namespace Attributes {

struct CounterGoal {
    Types::Counter Counter{};
    int Goal = 0;

    friend constexpr bool operator==(const CounterGoal&, const CounterGoal&) = default;
};

}  // namespace Attributes
