// The run-modifier cards: the weighted draw with its bans and fallbacks, the tutorial's hand, the
// seeded process source, the pick and the one-floor removal on their bus events, and the picture
// registry's authored lists. The modifier queries are with the other progression queries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Picture.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Cards/CardsAttributes.h"
#include "game/progression/Cards/CardsController.h"
#include "game/progression/Cards/CardsSpriteRegistry.h"
#include "tests/game/core/ProfileTestSupport.h"

using Cards::CardsAttributes;
using Cards::CardsController;
using Core::EventEmitter;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
// The namespace Cards shares its name with the enumeration.
using Card = Types::Cards;
using enum Types::Cards;

namespace {

// The weights a draw must follow, side by side.
const std::map<Card, double> GOOD_WEIGHTS = {{NeuthPlus, 10}, {BoxPlus, 5},   {DiscPlus, 5}, {HeartPlus, 2},
                                             {TV, 5},         {SpeedPlus, 2}, {TechPlus, 2}};
const std::map<Card, double> BAD_WEIGHTS = {
    {MachineComplexityPlus, 10}, {AlteredPlus, 5},      {AlteredAttackPlus, 3}, {BeingSmall, 1},
    {AlteredsCoordination, 1},   {AlteredSpeedPlus, 2}, {CheckSpeed, 5},        {Blizzard, 0.5}};

// How often each card is drawn when u sweeps [0, 1) evenly, as a share of the sweep.
std::map<Card, double> Shares(bool isPositive, const std::vector<Card>& banned) {
    // Each step is worth 0.00005, so a card boundary that falls between two samples shifts a share
    // by far less than the 0.001 that ExpectShares tolerates.
    constexpr int STEPS = 20000;
    std::map<Card, double> shares;
    for (int i = 0; i < STEPS; ++i) {
        // Sampling the middle of each step keeps u inside the range: the last value is 19999.5 /
        // 20000 = 0.999975, so the fallback at exactly 1 is never counted. A card gets an entry
        // only once it is drawn, which is what lets callers read a missing key as never drawn.
        shares[CardsController::DrawCard(isPositive, banned, (i + 0.5) / STEPS)] += 1.0 / STEPS;
    }
    return shares;
}

void ExpectShares(const std::map<Card, double>& shares, const std::map<Card, double>& weights) {
    double sum = 0;
    for (const auto& [card, weight] : weights) sum += weight;
    // The loop below looks only at the cards that are expected; this count is what catches a card
    // drawn that should not have been.
    EXPECT_EQ(shares.size(), weights.size());
    for (const auto& [card, weight] : weights) {
        SCOPED_TRACE(Engine::ToString(card));
        auto it = shares.find(card);
        // Stops before the iterator is dereferenced. A fatal assertion needs a function returning
        // void, and it leaves only this helper, not the test that called it.
        ASSERT_NE(it, shares.end());
        EXPECT_NEAR(it->second, weight / sum, 1e-3);
    }
}

class CardsTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        game = MakeGameState();
        // With the tutorial unfinished every draw gives the same fixed hand, so the weighted draws
        // need it marked as passed first.
        game->SetTutorialPassed(true);
    }

    // The scene's controller, listening from its first frame on.
    CardsController* AddController() {
        auto* controller = Engine::GameObject::Create("Cards")->AddComponent<CardsController>();
        Step();
        return controller;
    }

    Core::GameState* game = nullptr;
};

}  // namespace

TEST_F(CardsTest, EachSideIsDrawnInProportionToItsWeights) {
    ExpectShares(Shares(true, {}), GOOD_WEIGHTS);
    ExpectShares(Shares(false, {}), BAD_WEIGHTS);
}

TEST_F(CardsTest, ABannedCardGivesItsShareToTheRestOfItsSide) {
    // With eight AlteredPlus the bad side is the other seven, 22.5 together.
    std::map<Card, double> others = BAD_WEIGHTS;
    // Erasing the card lowers the expected sum as well, so MachineComplexityPlus rises from 10 /
    // 27.5 to 10 / 22.5, about 0.36 to 0.44.
    others.erase(AlteredPlus);
    ExpectShares(Shares(false, {AlteredPlus}), others);
    const std::map<Card, double> good = Shares(true, {BoxPlus, DiscPlus});
    EXPECT_FALSE(good.contains(BoxPlus));
    EXPECT_FALSE(good.contains(DiscPlus));
    // The two banned cards take 10 of the 31 with them, which leaves 21 to share.
    EXPECT_NEAR(good.at(NeuthPlus), 10.0 / 21.0, 1e-3);
}

TEST_F(CardsTest, TheWalkTakesEachCardFromItsLowerBoundAndFallsBackWhenNothingIsHit) {
    struct Case {
        bool isPositive;
        std::vector<Card> banned;
        double u;
        Card card;
    };
    // Banning the whole side shows that the fallback does not heed the bans: NeuthPlus comes back
    // although it is in this list.
    const std::vector<Card> allGood = {NeuthPlus, BoxPlus, DiscPlus, HeartPlus, TV, SpeedPlus, TechPlus};
    // On the good side u is scaled by 31, so NeuthPlus holds 0 to 10 and BoxPlus starts at 10. The
    // cases at 9.99 and 10.01 stay just off that edge, where float rounding could otherwise decide
    // the card.
    const Case cases[] = {
        {true, {}, 0.0, NeuthPlus},
        {true, {}, 9.99 / 31, NeuthPlus},
        {true, {}, 10.01 / 31, BoxPlus},
        {true, {}, 0.999999, TechPlus},
        {false, {}, 0.0, MachineComplexityPlus},
        {false, {}, 0.999999, Blizzard},
        {false, {MachineComplexityPlus}, 0.0, AlteredPlus},
        // The very top of the range hits nothing.
        {true, {}, 1.0, NeuthPlus},
        {false, {}, 1.0, MachineComplexityPlus},
        // Nothing left to draw from.
        {true, allGood, 0.5, NeuthPlus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.u) + (c.isPositive ? " good" : " bad"));
        EXPECT_EQ(CardsController::DrawCard(c.isPositive, c.banned, c.u), c.card);
    }
}

// The limits are 6 for BoxPlus, 7 for DiscPlus and 8 for AlteredPlus, matched by equality: a
// seventh BoxPlus lifts the ban again. NeuthPlus in the last case is counted but not banned.
TEST_F(CardsTest, TheStackBansACardOnlyAtItsExactLimit) {
    struct Case {
        std::map<Card, int> stack;
        std::vector<Card> banned;
    };
    const Case cases[] = {
        {{}, {}},
        {{{BoxPlus, 5}}, {}},
        {{{BoxPlus, 6}}, {BoxPlus}},
        {{{BoxPlus, 7}}, {}},
        {{{AlteredPlus, 7}, {DiscPlus, 6}}, {}},
        {{{AlteredPlus, 8}}, {AlteredPlus}},
        {{{DiscPlus, 7}}, {DiscPlus}},
        {{{DiscPlus, 7}, {NeuthPlus, 3}, {AlteredPlus, 8}, {BoxPlus, 6}}, {BoxPlus, AlteredPlus, DiscPlus}},
    };
    for (const Case& c : cases) {
        std::vector<Card> stack;
        for (const auto& [card, count] : c.stack) stack.insert(stack.end(), static_cast<size_t>(count), card);
        SCOPED_TRACE(std::to_string(stack.size()) + " cards");
        // Comparing vectors checks the order of the bans too, not just which cards are in them.
        EXPECT_EQ(CardsController::GetBannedCards(stack), c.banned);
    }
}

TEST_F(CardsTest, ADrawReplacesTheHandWithOneGoodThenOneBadCardAndLeavesTheStack) {
    AddController();
    game->StackCards.assign(6, BoxPlus);
    // The hand starts filled so that a draw which appended would leave four cards and fail the
    // size check.
    game->HandCards = {SpeedPlus, BeingSmall};
    CardsController::SetSeed(7);
    // An unbanned BoxPlus would have a 5 in 31 chance at each draw, so 300 draws without it cannot
    // be put down to luck.
    for (int draw = 0; draw < 300; ++draw) {
        EventEmitter::EmitCardsDraw();
        // Fatal, because the lines below index both cards.
        ASSERT_EQ(game->HandCards.size(), 2u);
        EXPECT_TRUE(CardsAttributes::Positive[game->HandCards[0]]);
        EXPECT_FALSE(CardsAttributes::Positive[game->HandCards[1]]);
        ASSERT_NE(game->HandCards[0], BoxPlus) << "six BoxPlus ban it";
    }
    EXPECT_EQ(game->StackCards, std::vector<Card>(6, BoxPlus));
}

TEST_F(CardsTest, TheProcessDrawsRepeatFromASeed) {
    // Reseeding restarts the shared random source, so each call begins from the same point
    // whatever was drawn before. DrawCards is called directly here, without a controller or the
    // bus.
    const auto hands = [this](std::uint64_t seed) {
        CardsController::SetSeed(seed);
        std::vector<Card> drawn;
        for (int i = 0; i < 20; ++i) {
            CardsController::DrawCards();
            // Each draw replaces the hand, so it has to be copied out before the next one.
            drawn.insert(drawn.end(), game->HandCards.begin(), game->HandCards.end());
        }
        return drawn;
    };
    const std::vector<Card> first = hands(2024);
    EXPECT_EQ(hands(2024), first);
    EXPECT_NE(hands(2025), first);
}

TEST_F(CardsTest, TheTutorialHandIsTheSameAtEveryDrawAndRedraw) {
    AddController();
    // Overrides the fixture's setting. No seed is set, as this hand must not depend on the random
    // source.
    game->SetTutorialPassed(false);
    game->StackCards = {HeartPlus};
    for (int draw = 0; draw < 3; ++draw) {
        EventEmitter::EmitCardsDraw();
        EXPECT_THAT(game->HandCards, ElementsAre(NeuthPlus, CheckSpeed));
    }
    EXPECT_THAT(game->StackCards, ElementsAre(HeartPlus));
}

TEST_F(CardsTest, APickAppendsTheHandInOrderAndEmptiesIt) {
    AddController();
    // The repeated NeuthPlus shows that a pick neither sorts the stack nor merges duplicates.
    game->StackCards = {NeuthPlus, CheckSpeed, NeuthPlus};
    game->HandCards = {TechPlus, Blizzard};
    EventEmitter::EmitCardsPick();
    EXPECT_THAT(game->StackCards, ElementsAre(NeuthPlus, CheckSpeed, NeuthPlus, TechPlus, Blizzard));
    EXPECT_THAT(game->HandCards, IsEmpty());
    // An empty hand adds nothing.
    EventEmitter::EmitCardsPick();
    EXPECT_EQ(game->StackCards.size(), 5u);
}

TEST_F(CardsTest, OneFloorCardsLeaveTheStackBeforeTheNextHand) {
    AddController();
    // TV, Blizzard, BeingSmall and AlteredsCoordination last one floor. Both copies of TV must go,
    // and the three cards that stay keep their order.
    game->StackCards = {TV, NeuthPlus, Blizzard, BeingSmall, CheckSpeed, AlteredsCoordination, NeuthPlus, TV};
    game->HandCards = {HeartPlus, AlteredSpeedPlus};
    // As the state machine raises them on the way from a floor to the cards.
    EventEmitter::EmitRemoveOneTimeCards();
    EXPECT_THAT(game->StackCards, ElementsAre(NeuthPlus, CheckSpeed, NeuthPlus));
    EXPECT_THAT(game->HandCards, ElementsAre(HeartPlus, AlteredSpeedPlus)) << "the hand is the draw's business";
    EventEmitter::EmitCardsDraw();
    EXPECT_THAT(game->StackCards, ElementsAre(NeuthPlus, CheckSpeed, NeuthPlus));
}

TEST_F(CardsTest, TheControllerHearsTheBusOnlyWhileEnabled) {
    CardsController* controller = AddController();
    EXPECT_EQ(CardsController::Current(), controller);
    controller->SetEnabled(false);
    // Each event would leave a trace if it were heard: the removal would strip TV, the pick would
    // empty the hand into the stack, and the draw would deal a new hand.
    game->StackCards = {TV};
    game->HandCards = {TechPlus, Blizzard};
    EventEmitter::EmitCardsDraw();
    EventEmitter::EmitCardsPick();
    EventEmitter::EmitRemoveOneTimeCards();
    EXPECT_THAT(game->StackCards, ElementsAre(TV));
    EXPECT_THAT(game->HandCards, ElementsAre(TechPlus, Blizzard));
}

TEST_F(CardsTest, ThePictureRegistryPairsTheAuthoredListsWhenTheSceneStarts) {
    auto picture = [] { return Engine::UI::Picture::FromVector({200, 280}, nullptr); };
    const Engine::UI::PictureRef neuth = picture(), heart = picture(), second = picture();
    auto* registry = Engine::GameObject::Create("Cards")->AddComponent<Cards::CardsSpriteRegistry>();
    // Cards and pictures pair up by position: TV meets the null picture, the second NeuthPlus
    // meets a picture that is dropped, and Blizzard has no partner. That leaves two entries, and
    // the uneven lengths do not stop the valid pairs from being registered.
    registry->Cards = {NeuthPlus, HeartPlus, TV, NeuthPlus, Blizzard};
    registry->Sprites = {neuth, heart, nullptr, second};
    EXPECT_THAT(registry->Registry, IsEmpty()) << "filled when the scene starts";
    // The expected errors are announced before the step in which the registry fills and logs them.
    ExpectLogError("5 cards but 4 pictures");
    ExpectLogError("no picture for TV");
    ExpectLogError("NeuthPlus is given twice");
    Step();
    EXPECT_EQ(Cards::CardsSpriteRegistry::Current(), registry);
    EXPECT_EQ(registry->Registry.size(), 2u);
    EXPECT_EQ(registry->Get(NeuthPlus), neuth) << "the first picture of a card wins";
    EXPECT_EQ(registry->Get(HeartPlus), heart);
    // A lookup that misses logs its own error, separate from those raised while filling, and
    // returns null.
    ExpectLogError("no picture for Blizzard; the card is shown blank");
    EXPECT_EQ(registry->Get(Blizzard), nullptr);
}
