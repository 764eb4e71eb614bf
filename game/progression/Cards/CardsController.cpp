/*
 * Deals, stacks and expires the run's cards. The bus events reach the static methods through the
 * handlers, and those methods work on GameState's HandCards and StackCards, not on the component.
 * A draw reads the stack to find banned cards and replaces the hand; a pick moves the hand to the
 * stack; removal filters the stack. The random source is shared by the whole process and outlives
 * any one controller.
 */
#include "game/progression/Cards/CardsController.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Attributes/LevelAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Cards/CardsAttributes.h"
#include "game/progression/Cards/CardsModifiers.h"
#include "game/progression/Tutorial/TutorialController.h"

namespace Cards {

using Core::EventEmitter;
using Types::Cards;

namespace {

// Made on first use, so that HALVANE_SEED, when set, is read like every default-made source's.
std::optional<Engine::Random>& Source() {
    static std::optional<Engine::Random> source;
    return source;
}

// Creates the default source only if none exists, so a seed set before the first draw is kept.
Engine::Random& Rng() {
    if (!Source()) Source().emplace();
    return *Source();
}

// Logs under the caller's name and returns null when no run state exists; the callers then return
// without changing anything.
Core::GameState* Game(const char* operation) {
    Core::GameState* game = Core::GameState::Current();
    if (!game)
        Engine::Log::Error(std::string("CardsController::") + operation + ": there is no GameState to hold the cards");
    return game;
}

}  // namespace

void CardsController::Awake() { BecomeCurrent(); }

void CardsController::OnEnable() {
    EventEmitter::OnCardsDraw.Add(this, &CardsController::HandleDraw);
    EventEmitter::OnCardsPick.Add(this, &CardsController::HandlePick);
    EventEmitter::OnRemoveOneTimeCards.Add(this, &CardsController::HandleRemoveOneTime);
}

void CardsController::OnDisable() {
    EventEmitter::OnCardsDraw.Remove(this, &CardsController::HandleDraw);
    EventEmitter::OnCardsPick.Remove(this, &CardsController::HandlePick);
    EventEmitter::OnRemoveOneTimeCards.Remove(this, &CardsController::HandleRemoveOneTime);
}

void CardsController::DrawCards() {
    Core::GameState* game = Game("DrawCards");
    if (!game) return;
    if (Tutorial::TutorialController::IsTutorialEnabled()) {
        // Takes nothing from the random source, so tutorial draws do not shift a seeded sequence.
        game->HandCards.assign(std::begin(TUTORIAL_HAND), std::end(TUTORIAL_HAND));
        return;
    }
    const std::vector<Cards> banned = GetBannedCards(game->StackCards);
    // Good before bad is part of what a seed repeats: each draw takes one random number, so
    // swapping the two lines would change the hands a seed gives.
    const Cards good = DrawCard(true, banned);
    const Cards bad = DrawCard(false, banned);
    game->HandCards = {good, bad};
}

void CardsController::PickCards() {
    Core::GameState* game = Game("PickCards");
    if (!game) return;
    game->StackCards.insert(game->StackCards.end(), game->HandCards.begin(), game->HandCards.end());
    // Emptying the hand means a second pick without a draw between them adds nothing.
    game->HandCards.clear();
}

void CardsController::RemoveOneTimeCards() {
    Core::GameState* game = Game("RemoveOneTimeCards");
    if (!game) return;
    std::vector<Cards> lasting;
    for (Cards card : game->StackCards) {
        if (!CardsAttributes::OneTime[card]) lasting.push_back(card);
    }
    game->StackCards = std::move(lasting);
}

std::vector<Cards> CardsController::GetBannedCards(std::span<const Cards> stack) {
    using Attributes::AlteredsStats;
    using Attributes::LevelAttributes;
    // Exact counts: a hand adds at most one of a kind, so the stack reaches each limit and stops there.
    struct Limit {
        Cards card;
        int count;
    };
    const Limit limits[] = {
        {Cards::BoxPlus, LevelAttributes::MAX_BOXES - LevelAttributes::MIN_BOXES},
        {Cards::AlteredPlus, AlteredsStats::MAX_ALTEREDS - 1},
        {Cards::DiscPlus, LevelAttributes::MAX_DISCS - LevelAttributes::MIN_DISCS},
    };
    std::vector<Cards> banned;
    for (const Limit& limit : limits) {
        // With a limit of 6, five BoxPlus cards still allow another; the sixth bans the card from
        // the next draw.
        if (CardsModifiers::GetCardsCount(stack, limit.card) == limit.count) banned.push_back(limit.card);
    }
    return banned;
}

// Lays the candidates end to end, each as wide as its weight, and returns the one under r. On the
// good side with nothing banned the sum is 31, so u = 0.4 gives r = 12.4, which falls in BoxPlus's
// stretch from 10 to 15. With BoxPlus banned the sum is 26 and r = 10.4 falls to DiscPlus, now
// from 10 to 15.
Cards CardsController::DrawCard(bool isPositive, std::span<const Cards> bannedCards, double u) {
    std::vector<Cards> candidates;
    float sum = 0;
    for (Cards card : Engine::EnumNames<Cards>::Values()) {
        if (CardsAttributes::Positive[card] != isPositive) continue;
        if (std::find(bannedCards.begin(), bannedCards.end(), card) != bannedCards.end()) continue;
        candidates.push_back(card);
        // Banned cards add nothing to the sum, so their share is spread over the remaining cards
        // in proportion to weight.
        sum += CardsAttributes::Weights[card];
    }
    const double r = u * static_cast<double>(sum);
    float low = 0;
    for (Cards card : candidates) {
        const float high = low + CardsAttributes::Weights[card];
        // The upper bound is excluded, so a value on a border belongs to the next card alone: r =
        // 10 is BoxPlus, not NeuthPlus.
        if (low <= r && r < high) return card;
        low = high;
    }
    // Neither fallback is among the cards GetBannedCards limits, so returning one cannot push the
    // stack past a limit.
    return isPositive ? FALLBACK_POSITIVE : FALLBACK_NEGATIVE;
}

Cards CardsController::DrawCard(bool isPositive, std::span<const Cards> bannedCards) {
    return DrawCard(isPositive, bannedCards, Rng().NextDouble());
}

// Replaces any existing source, so the sequence starts afresh even after earlier draws.
void CardsController::SetSeed(std::uint64_t seed) { Source().emplace(seed); }

}  // namespace Cards
