// Achievement counters: their goals, how far each is announced, and their caption texts.
#pragma once

#include "game/core/Attributes/EnumMap.h"
#include "game/core/Types/Counter.h"

#include <string>

namespace Attributes {

class CountersAttributes {
public:
    CountersAttributes() = delete;

    static constexpr int SUK_COMPLETED_MACHINES = 9;
    static constexpr int EG_HORSE_MILK_DRUNK = 9;
    static constexpr int BALLIE_BANANA_SLIP = 6;
    static constexpr int CHORDY_EVADES = 15;
    static constexpr int RAZZY_MAX_FLOOR_FINISHED = 6;
    static constexpr int PIGI_FULL_TV_WATCH = 5;
    static constexpr int SAM_A_GRADES = 30;
    static constexpr int SSANIK_F_GRADES = 30;
    static constexpr int RORO_REVIVES = 15;

    // A change is announced while the new value is at most the limit; counters without an entry
    // (PlaceAlarm, BallLevelComplete) are always announced.
    static constexpr EnumMap<Types::Counter, int> SHOW_LIMIT{
        {Types::Counter::CompletedMachines, SUK_COMPLETED_MACHINES},
        {Types::Counter::HorseMilkDrunk, EG_HORSE_MILK_DRUNK},
        {Types::Counter::BananaSlip, BALLIE_BANANA_SLIP},
        {Types::Counter::Evade, CHORDY_EVADES},
        {Types::Counter::MaxFloorFinished, RAZZY_MAX_FLOOR_FINISHED},
        {Types::Counter::FullTvWatch, PIGI_FULL_TV_WATCH},
        {Types::Counter::AGrade, SAM_A_GRADES},
        {Types::Counter::FGrade, SSANIK_F_GRADES},
        {Types::Counter::Revive, RORO_REVIVES},
        {Types::Counter::RedFloppyDisk, 1},
        {Types::Counter::GreenFloppyDisk, 1},
        {Types::Counter::BlueFloppyDisk, 1},
    };

    // The caption of a counter: the plain form without a limit, the progress form below the limit,
    // and the done form (which shows the limit, not the value) at or above it. Empty for a value
    // that is not a declared counter.
    static std::string GetCounterText(Types::Counter counter, int value, bool hasLimit, int limit);
};

}  // namespace Attributes
