// Tuning of the altered characters and the rule that keeps some of them from opening a floor.
#pragma once

#include "game/core/Attributes/EnumMap.h"
#include "game/core/Types/AlteredName.h"

#include <span>

namespace Attributes {

class AlteredsStats {
public:
    // Answers whether an altered character may join the ones already picked for the floor.
    using SpawnCheck = bool (*)(std::span<const Types::AlteredName> picked);

private:
    static constexpr bool NotFirst(std::span<const Types::AlteredName> picked) { return !picked.empty(); }

public:
    AlteredsStats() = delete;

    static constexpr int MAX_ALTEREDS = 9;
    static constexpr float TICK = 0.5f;  // movement, hiding-move and search timers
    static constexpr float RANGE = 5.0f;
    static constexpr float DARK_RANGE = 1.0f;
    static constexpr float CLOSE_RANGE = 1.0f;  // a player behind is seen only this close
    static constexpr float FOLLOW_RANGE = 10.0f;
    static constexpr float ROOM_SPEED_MOD = 0.1f;  // per floor index and per altered-speed card
    static constexpr float SCARE_TIME = 0.5f;
    static constexpr float WATER_MODIFIER = 0.5f;
    static constexpr float FALL_TIME = 5.0f;
    static constexpr float ATTACK_DELAY = 3.0f;
    static constexpr float CHORDY_RANGE = 3.0f;
    static constexpr float CHORDY_DELAY = 15.0f;
    static constexpr float RAZZY_HIDE_TIME = 30.0f;
    static constexpr float RAZZY_HIDE_RANGE = 1.0f;
    static constexpr int SAM_MIN_LEVEL = 1;
    static constexpr int SAM_MAX_LEVEL = 3;
    static constexpr float SAM_LEVEL_TIME = 30.0f;

    // These five never open a floor: the floor controller draws again when the check says no.
    // Altered characters without an entry are always accepted.
    static constexpr EnumMap<Types::AlteredName, SpawnCheck> ALTEREDS_CHECKS{
        {Types::AlteredName::Ballie, NotFirst}, {Types::AlteredName::Chordy, NotFirst},
        {Types::AlteredName::Eg, NotFirst},     {Types::AlteredName::Razzy, NotFirst},
        {Types::AlteredName::Ssanik, NotFirst},
    };
};

}  // namespace Attributes
