// The death screen on the scene's own copy: what the first run offers, the price and the coins,
// the respawn's price at the edge of what the player has, what a respawn gives back (full hearts
// from whatever they fell to, Roro's time), and the ways to the store and out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Common/Helper.h"
#include "game/screens/UIComponents/DeathComponent.h"
#include "game/screens/UIComponents/MenuStates.h"
#include "tests/game/screens/RunScreenSupport.h"

using Types::CharacterName;

namespace {

class DeathComponentTest : public Testing::RunScreenFixture<UIComponents::DeathComponent> {
protected:
    // A death in a later run, as entering Death leaves the state: `price` to pay, `coins` to pay it.
    void LaterRunDeath(int price, int coins) {
        // A count of 1 is the first run in these tests, and 3 is a later one. A test that needs
        // other sessions or hearts must set them after this call, which overwrites both.
        Game().SetSpSessionsCount(3);
        Game().CurrentRespawnPrice = price;
        Game().SetCoins(coins);
        Game().Hearts = 0;
    }
    // Read from the game's own table, so a change of a character's hearts does not break these
    // tests.
    static int FullHearts(CharacterName character) { return Common::Helper::GET_HEARTS()[character]; }
};

}  // namespace

TEST_F(DeathComponentTest, FirstRunOffersOnlyAFreeRespawnAsOftenAsItHappens) {
    Game().SetSpSessionsCount(1);
    // A price of 3 with no coins would refuse a paid respawn, so each success below shows that the
    // first run ignores the price.
    Game().CurrentRespawnPrice = 3;
    Game().SetCoins(0);
    for (int death = 1; death <= 3; ++death) {
        SCOPED_TRACE("death " + std::to_string(death));
        Game().Hearts = 0;
        Show();
        EXPECT_TRUE(Displayed("Respawn"));
        for (const char* hidden : {"GiveUp", "Plus", "RespawnPrice"}) EXPECT_FALSE(Displayed(hidden)) << hidden;
        Tap("Respawn");
        EXPECT_EQ(Game().Coins(), 0);
        EXPECT_EQ(Game().Hearts, FullHearts(Game().Character));
        // Hiding the screen makes the next round's Show a fresh one, as for a new death.
        ShowOther();
    }
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Revive", "Revive", "Revive"}));
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"respawn", "respawn", "respawn"}));
}

TEST_F(DeathComponentTest, LaterRunsShowThePriceAndTheCoinsAndEveryWayOn) {
    LaterRunDeath(2, 17);
    Show();
    EXPECT_EQ(Text("RespawnPriceLabel"), "2");
    EXPECT_EQ(Text("Coins"), "17");
    for (const char* shown : {"Respawn", "GiveUp", "Plus", "RespawnPrice"}) EXPECT_TRUE(Displayed(shown)) << shown;

    // Created after Show, so sounds made while the screen comes up are not counted, only those of
    // the two presses.
    Testing::BusRecorder sounds(Core::EventEmitter::OnSound);
    Tap("Plus");
    // Plus only left a request and the screen is still up, so the second way out can be pressed
    // without showing it again.
    Tap("GiveUp");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Store", "ScoreboardInit"}));
    EXPECT_EQ(sounds.Texts(), std::vector<std::string>{}) << "no click sounds";
    EXPECT_EQ(Game().Coins(), 17);
    EXPECT_EQ(Analytics(), std::vector<std::string>{});
}

TEST_F(DeathComponentTest, ARespawnCostsThePriceAndOneCoinShortShakesTheWayToTheStore) {
    struct Case {
        int price, coins;
        bool respawns;
        int coinsAfter;
    };
    // The rows sit on both sides of the edge: 3 coins pay a price of 3 and leave 0, while 2 coins
    // are refused and stay 2.
    for (Case c :
         {Case{1, 1, true, 0}, Case{3, 3, true, 0}, Case{3, 5, true, 2}, Case{1, 0, false, 0}, Case{3, 2, false, 2}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins for a price of " + std::to_string(c.price));
        LaterRunDeath(c.price, c.coins);
        Show();
        // Requests pile up over the rows, so each press is judged by the growth of the list: one
        // for a respawn, none for a refusal.
        const size_t requests = Requests().size();
        Tap("Respawn");
        EXPECT_EQ(Game().Coins(), c.coinsAfter);
        EXPECT_EQ(Requests().size(), requests + (c.respawns ? 1 : 0));
        EXPECT_EQ(Game().Hearts, c.respawns ? FullHearts(Game().Character) : 0);
        EXPECT_EQ(HasClass("Plus", "shake"), !c.respawns);
        ShowOther();
    }
    // Only the three paid rows are logged; the two refusals leave no entry.
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"respawn", "respawn", "respawn"}));
}

TEST_F(DeathComponentTest, ARespawnGivesBackFullHeartsWhateverTheyFellToOrRorosTime) {
    struct Case {
        const char* what;
        CharacterName character;
        int sessions;
        int heartsAtDeath;
        float timeAtDeath;
        int heartCards;
        int hearts;  // after; -1: the character's full hearts plus the cards
        float time;
    };
    // Hearts are set, not added to: Rollie at -4 comes back with the full number, and Chordy at -1
    // with two cards gets the full number plus 2. Roro keeps its 2 hearts even with a hearts card
    // and gets its time back as exactly 60, also from -0.5.
    const Case cases[] = {
        {"hearts at zero", CharacterName::Rollie, 3, 0, 180, 0, -1, 180},
        {"hearts struck far below zero", CharacterName::Rollie, 3, -4, 180, 0, -1, 180},
        {"with two hearts cards", CharacterName::Chordy, 3, -1, 180, 2, -1, 180},
        {"in the first run", CharacterName::Celestia, 1, -2, 180, 1, -1, 180},
        {"Roro, paid", CharacterName::Roro, 3, 2, 0, 1, 2, 60},
        {"Roro, free", CharacterName::Roro, 1, 2, 0, 0, 2, 60},
        {"Roro past its time", CharacterName::Roro, 3, 2, -0.5f, 0, 2, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This has to come first, as the lines below replace its session count and hearts. Its
        // single coin just covers the price in the paid rows.
        LaterRunDeath(1, 1);
        Game().SetSpSessionsCount(c.sessions);
        Game().Character = c.character;
        Game().Hearts = c.heartsAtDeath;
        Game().RoroTime = c.timeAtDeath;
        // assign also clears the cards of the row before. The BoxPlus added after it must not
        // count as a heart, so a respawn that used the size of the whole stack would give one too
        // many.
        Game().StackCards.assign(static_cast<size_t>(c.heartCards), Types::Cards::HeartPlus);
        Game().StackCards.push_back(Types::Cards::BoxPlus);
        Show();
        Tap("Respawn");
        EXPECT_EQ(Game().Hearts, c.hearts < 0 ? FullHearts(c.character) + c.heartCards : c.hearts);
        EXPECT_FLOAT_EQ(Game().RoroTime, c.time);
        ShowOther();
    }
}

TEST_F(DeathComponentTest, EachDeathOfARunCostsOneMoreAndTheStoreAndBackKeepsThePrice) {
    // Registered before the state machine is built, so that the store is there to be entered from
    // Death.
    UIComponents::MenuStates::Register();  // the store
    Content::BuildStateMachine(true);
    Build();
    Step();  // the state machine starts listening
    Game().SetSpSessionsCount(3);
    // Here the state machine shows the death screen and sets its price, so the test calls neither
    // Show nor LaterRunDeath.
    Core::EventEmitter::EmitStateChange(Types::State::Play);
    Core::EventEmitter::EmitStateChange(Types::State::Death);
    ASSERT_EQ(UI::UIController::Current()->Shown(), screen);
    EXPECT_EQ(Text("RespawnPriceLabel"), "1");
    Tap("Plus");
    EXPECT_EQ(Game().state, Types::State::Store);
    // Death is entered from the store this time, not from Play, and that must not raise the price.
    Core::EventEmitter::EmitStateChange(Types::State::Death);
    EXPECT_EQ(Text("RespawnPriceLabel"), "1") << "back from the store, the same death";
    // Exactly the price, so the respawn would be refused if the visit to the store had raised it
    // to 2.
    Game().SetCoins(1);
    Tap("Respawn");
    EXPECT_EQ(Requests().back(), "Revive");
    // Revived, the run goes on until the next scare.
    Core::EventEmitter::EmitStateChange(Types::State::Play);
    Core::EventEmitter::EmitStateChange(Types::State::Death);
    EXPECT_EQ(Text("RespawnPriceLabel"), "2") << "the next death costs one more";
}
