// The battle pass's factors: the experience each run result is worth, the level curves (the
// experience at which each level from 0 to 11 starts) and the display names of the mechanics.
#pragma once

#include <array>
#include <string_view>

#include "game/core/Attributes/EnumMap.h"
#include "game/core/Types/BpMechanic.h"
#include "game/core/Types/BpStat.h"

namespace Battlepass {

class BpAttributes {
public:
    BpAttributes() = delete;

    // Oil and mind are worth their count times the factor; each floor reached multiplies the sum.
    static constexpr Attributes::EnumMap<Types::BpStat, float> ResourceToExpMap{
        {Types::BpStat::Neuth, 1.0f}, {Types::BpStat::Mind, 1.5f}, {Types::BpStat::Floor, 1.1f}};

    // Index = level; thresholds ascend.
    using LevelCurve = std::array<int, 12>;

    static constexpr LevelCurve LevelToExpMap = {0, 50, 100, 300, 600, 900, 1500, 2000, 3000, 4000, 6000, 8000};
    static constexpr LevelCurve LevelToExpMapNew = {0, 50, 100, 200, 400, 700, 1100, 1600, 2200, 2900, 3700, 4600};

    // The experiment variant that plays on the new curve.
    static constexpr int NEW_CURVE_VAR = 1002;

    static constexpr Attributes::EnumMap<Types::BpMechanic, std::string_view> MECHANICS_NAMES{
        {Types::BpMechanic::Vending, "Vending"},
        {Types::BpMechanic::Switch, "Switch"},
        {Types::BpMechanic::Rabubas, "Rabubas"}};

    // The curve in force: LevelToExpMapNew under variant NEW_CURVE_VAR, LevelToExpMap otherwise
    // (and while there is no profile).
    static const LevelCurve& GetLevelToExpMap();
};

}  // namespace Battlepass
