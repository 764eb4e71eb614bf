// What a run's card stack does to floors, machines and characters; every query reads the list it
// is given (in practice GameState::StackCards) and changes nothing.
#pragma once

#include <span>

#include "game/core/Types/Cards.h"

namespace Cards {

class CardsModifiers {
public:
    CardsModifiers() = delete;

    // Oil of one machine without NeuthPlus cards.
    static constexpr int MACHINE_OIL = 10;

    static int GetCardsCount(std::span<const Types::Cards> cards, Types::Cards type);
    static bool HasCard(std::span<const Types::Cards> cards, Types::Cards type);

    // MACHINE_OIL times one more than the NeuthPlus cards.
    static int GetMachineOil(std::span<const Types::Cards> cards);
    // 0.25 per MachineComplexityPlus card; a machine's finish value is 1 plus this.
    static float GetMachineComplexityModifier(std::span<const Types::Cards> cards);
    // Extra item boxes, discs and altered characters on a floor, and extra hearts: one per
    // BoxPlus, DiscPlus, AlteredPlus and HeartPlus card.
    static int GetBoxesModifier(std::span<const Types::Cards> cards);
    static int GetDiscModifier(std::span<const Types::Cards> cards);
    static int GetAlteredsModifier(std::span<const Types::Cards> cards);
    static int GetHeartsModifier(std::span<const Types::Cards> cards);
};

}  // namespace Cards
