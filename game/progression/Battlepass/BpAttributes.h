// The battle pass's level curves: the experience at which each level from 0 to 11 starts.
#pragma once

#include <array>

namespace Battlepass {

class BpAttributes {
public:
    BpAttributes() = delete;

    // Index = level; thresholds ascend.
    using LevelCurve = std::array<int, 12>;

    static constexpr LevelCurve LevelToExpMap = {0, 50, 100, 300, 600, 900, 1500, 2000, 3000, 4000, 6000, 8000};
    static constexpr LevelCurve LevelToExpMapNew = {0, 50, 100, 200, 400, 700, 1100, 1600, 2200, 2900, 3700, 4600};

    // The experiment variant that plays on the new curve.
    static constexpr int NEW_CURVE_VAR = 1002;

    // The curve in force: LevelToExpMapNew under variant NEW_CURVE_VAR, LevelToExpMap otherwise
    // (and while there is no profile).
    static const LevelCurve& GetLevelToExpMap();
};

}  // namespace Battlepass
