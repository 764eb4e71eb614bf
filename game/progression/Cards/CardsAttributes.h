// The run-modifier cards' table: how often each is drawn, whether it helps the player, and whether
// it lasts one floor only.
#pragma once

#include "game/core/Attributes/EnumMap.h"
#include "game/core/Types/Cards.h"

namespace Cards {

class CardsAttributes {
    using enum Types::Cards;

    struct CardRow {
        Types::Cards Card;
        float Weight;
        bool Positive;
        bool OneTime;
    };

    // In value order; a hand is one good and one bad card, so each side's weights only count
    // against their own side (the good ones sum to 31, the bad ones to 27.5).
    static constexpr CardRow CARDS[] = {
        {NeuthPlus, 10.0f, true, false},
        {MachineComplexityPlus, 10.0f, false, false},
        {BoxPlus, 5.0f, true, false},
        {AlteredPlus, 5.0f, false, false},
        {DiscPlus, 5.0f, true, false},
        {HeartPlus, 2.0f, true, false},
        {AlteredAttackPlus, 3.0f, false, false},
        {TV, 5.0f, true, true},
        {SpeedPlus, 2.0f, true, false},
        {TechPlus, 2.0f, true, false},
        {BeingSmall, 1.0f, false, true},
        {AlteredsCoordination, 1.0f, false, true},
        {AlteredSpeedPlus, 2.0f, false, false},
        {CheckSpeed, 5.0f, false, false},
        {Blizzard, 0.5f, false, true},
    };

public:
    template <typename V>
    using PerCard = Attributes::EnumMap<Types::Cards, V>;

    CardsAttributes() = delete;

    static constexpr PerCard<float> Weights = Attributes::MapColumn(CARDS, &CardRow::Card, &CardRow::Weight);
    static constexpr PerCard<bool> Positive = Attributes::MapColumn(CARDS, &CardRow::Card, &CardRow::Positive);
    static constexpr PerCard<bool> OneTime = Attributes::MapColumn(CARDS, &CardRow::Card, &CardRow::OneTime);
};

}  // namespace Cards
