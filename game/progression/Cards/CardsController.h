// The run's hand and stack of cards: draws a hand of one good and one bad card, moves a taken hand
// onto the stack, and drops the one-floor cards before the next hand, each on its bus event.
//
// The hand and stack live on GameState (cleared when a run starts); this component only answers
// OnCardsDraw, OnCardsPick and OnRemoveOneTimeCards while enabled, on the scene's one instance
// (Current). Every draw of the process takes from one random source, seeded from the clock (or from
// HALVANE_SEED, as every default-made source is), so hands differ from run to run; SetSeed makes
// them repeat. While the tutorial is on the hand is always NeuthPlus, CheckSpeed. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/Cards.h"

namespace Cards {

class CardsController : public Engine::Component, public Common::SceneSingleton<CardsController> {
public:
    // The tutorial's hand, the same at every draw so its script can talk about it.
    static constexpr Types::Cards TUTORIAL_HAND[] = {Types::Cards::NeuthPlus, Types::Cards::CheckSpeed};
    // What a side's draw gives when no candidate is hit (every candidate banned, or a draw at the
    // very top of the range after rounding).
    static constexpr Types::Cards FALLBACK_POSITIVE = Types::Cards::NeuthPlus;
    static constexpr Types::Cards FALLBACK_NEGATIVE = Types::Cards::MachineComplexityPlus;

    // A new hand in GameState::HandCards (the previous one is dropped, not taken): the tutorial's,
    // or one good card then one bad card, without the cards the stack bans.
    static void DrawCards();
    // Appends the hand to the stack in hand order and empties the hand.
    static void PickCards();
    // Keeps only the stack's cards that last beyond one floor, in their order.
    static void RemoveOneTimeCards();

    // The cards the stack rules out: BoxPlus, AlteredPlus and DiscPlus once the stack holds exactly
    // as many as a floor can take beyond its minimum (6, 8 and 7).
    static std::vector<Types::Cards> GetBannedCards(std::span<const Types::Cards> stack);
    // One card of the good (`isPositive`) or bad side, not banned, chosen by weight; `u` in [0, 1)
    // is where along the candidates' summed weights the draw lands.
    static Types::Cards DrawCard(bool isPositive, std::span<const Types::Cards> bannedCards, double u);
    // DrawCard with the process's random source.
    static Types::Cards DrawCard(bool isPositive, std::span<const Types::Cards> bannedCards);

    // Restarts the process's draws from `seed`, for replays and tests.
    static void SetSeed(std::uint64_t seed);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleDraw() { DrawCards(); }
    void HandlePick() { PickCards(); }
    void HandleRemoveOneTime() { RemoveOneTimeCards(); }
};

}  // namespace Cards
