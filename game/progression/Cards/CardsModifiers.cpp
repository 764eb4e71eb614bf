/*
 * Counts how often a card type occurs in the list it is given and scales that count into a bonus,
 * so duplicate cards stack and an empty list gives the base values. Nothing is stored between
 * calls, so a result holds only for the list passed in.
 */
#include "game/progression/Cards/CardsModifiers.h"

#include <algorithm>

namespace Cards {

using Types::Cards;

int CardsModifiers::GetCardsCount(std::span<const Cards> cards, Cards type) {
    return static_cast<int>(std::count(cards.begin(), cards.end(), type));
}

bool CardsModifiers::HasCard(std::span<const Cards> cards, Cards type) {
    return std::find(cards.begin(), cards.end(), type) != cards.end();
}

int CardsModifiers::GetMachineOil(std::span<const Cards> cards) {
    // The added 1 is the base amount: no NeuthPlus gives 10 * 1 = 10, two give 10 * 3 = 30.
    return MACHINE_OIL * (GetCardsCount(cards, Cards::NeuthPlus) + 1);
}

float CardsModifiers::GetMachineComplexityModifier(std::span<const Cards> cards) {
    return 0.25f * static_cast<float>(GetCardsCount(cards, Cards::MachineComplexityPlus));
}

int CardsModifiers::GetBoxesModifier(std::span<const Cards> cards) { return GetCardsCount(cards, Cards::BoxPlus); }
int CardsModifiers::GetDiscModifier(std::span<const Cards> cards) { return GetCardsCount(cards, Cards::DiscPlus); }
int CardsModifiers::GetAlteredsModifier(std::span<const Cards> cards) {
    return GetCardsCount(cards, Cards::AlteredPlus);
}
int CardsModifiers::GetHeartsModifier(std::span<const Cards> cards) { return GetCardsCount(cards, Cards::HeartPlus); }

}  // namespace Cards
