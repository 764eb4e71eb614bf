// The character unlock screen and the introduction that follows, on the scene's own copies: the
// prices, coin route and challenge of the chosen character; both ways to pay with too little and
// with enough, the challenge that holds the oil-and-mind route back and not the coin route; the
// presses the screen does not offer (an owned character, no coin route); one save for one purchase;
// and the introduction's Next, once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/Core/CountersController.h"
#include "game/progression/Battlepass/ProgressTrace.h"
#include "game/screens/UIComponents/CharacterIntroComponent.h"
#include "game/screens/UIComponents/CharacterUnlockComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

using Core::EventEmitter;
using Types::CharacterName;
using Types::Counter;

namespace {

// Sets the balances and the chosen character on the game state, then shows the unlock screen for
// them.
class CharacterUnlockTest : public Testing::RunScreenFixture<UIComponents::CharacterUnlockComponent> {
protected:
    void Wallet(int oil, int mind, int coins) {
        Game().SetOil(oil);
        Game().SetMind(mind);
        Game().SetCoins(coins);
    }
    // The character is set before the showing, because the screen fills its prices, name and
    // challenge from it when shown.
    void At(CharacterName character) {
        Game().Character = character;
        Show();
    }
};

}  // namespace

TEST_F(CharacterUnlockTest, ShowsThePricesTheCoinRouteTheChallengeAndTheBalances) {
    Core::CountersController::Set(Counter::MaxFloorFinished, 2);
    Wallet(40, 50, 6);
    Game().SetStars(7);
    At(CharacterName::Razzy);
    EXPECT_EQ(Text("OilPrice"), "1000");
    EXPECT_EQ(Text("MindPrice"), "1000");
    EXPECT_EQ(Text("CoinsPrice"), "16");
    EXPECT_TRUE(Visible("CoinsBlock"));
    // The expected wording comes from the controller's own formatter, so the test fixes the
    // counter and the goal of 6 but not the text.
    EXPECT_EQ(Text("ConditionLabel"), Core::CountersController::GetString(Counter::MaxFloorFinished, true, 6));
    EXPECT_EQ(Text("CharacterName"), "Razzy");
    EXPECT_EQ(Text("OilCount"), "40");
    EXPECT_EQ(Text("MindCount"), "50");
    EXPECT_EQ(Text("CoinsCount"), "6");
    EXPECT_EQ(Text("StarsCount"), "7");

    // Celestia has no coin route: the block is out of sight and keeps its place.
    At(CharacterName::Celestia);
    // Not visible but still displayed: the two helpers tell hidden with its space kept from taken
    // out of the layout.
    EXPECT_FALSE(Visible("CoinsBlock"));
    EXPECT_TRUE(Displayed("CoinsBlock"));
    EXPECT_EQ(Text("OilPrice"), "2000");
}

TEST_F(CharacterUnlockTest, OilAndMindShakeWhatIsShortOrTheChallengeAndPayOnlyWhenBothAreMet) {
    struct Case {
        const char* what;
        CharacterName character;
        int oil, mind, counter;
        std::set<std::string> shaken;  // empty: bought
    };
    // Chordy costs 300 oil and 300 mind and needs a counter of 15, so 299 and 14 are each short by
    // one. The second row shows that enough of both does not help while the challenge is unmet,
    // and the Ssanik rows that a price of 0 does not lift it either.
    const Case cases[] = {
        {"everything short",
         CharacterName::Chordy,
         299,
         299,
         14,
         {"Oil", "OilCondition", "Mind", "MindCondition", "Condition"}},
        {"enough of both, the challenge unmet", CharacterName::Chordy, 300, 300, 14, {"Condition"}},
        {"oil short", CharacterName::Chordy, 299, 300, 15, {"Oil", "OilCondition"}},
        {"mind short", CharacterName::Chordy, 300, 299, 15, {"Mind", "MindCondition"}},
        {"exactly the prices, the challenge met", CharacterName::Chordy, 300, 300, 15, {}},
        {"no challenge, more than enough", CharacterName::Roro, 1500, 1200, 0, {}},
        {"free, once its challenge is met", CharacterName::Ssanik, 0, 0, 30, {}},
        {"free, the challenge unmet", CharacterName::Ssanik, 0, 0, 29, {"Condition"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one game state, and a character bought in one of them would otherwise
        // stay owned in the next.
        Game().SetCharactersUnlocked({});
        Wallet(c.oil, c.mind, 50);
        // Find gives null for a character without a challenge, such as Roro, and the counter is
        // then left alone.
        if (const auto* goal = Attributes::CharactersAttributes::COUNTERS_NEW.Find(c.character)) {
            Core::CountersController::Set(goal->Counter, c.counter);
        }
        At(c.character);
        // Requests add up over the cases, so a sale must add exactly one and a refusal none.
        const size_t before = Requests().size();
        // A known last entry: if a refused press logged anything, the mark would no longer be at
        // the end.
        External::LogsController::Current()->LogEvent("mark");
        Tap("Unlock");
        // Taken from the game's tables, so the balance left follows them. Roro at 1000 each leaves
        // 500 oil and 200 mind.
        const auto price = Attributes::CharactersAttributes::PRICE_NEW[c.character];
        const auto mindPrice = Attributes::CharactersAttributes::MIND_PRICE_NEW[c.character];
        const std::string name(Engine::ToString(c.character));
        if (c.shaken.empty()) {
            EXPECT_EQ(Game().Oil(), c.oil - price);
            EXPECT_EQ(Game().Mind(), c.mind - mindPrice);
            EXPECT_TRUE(Owned(c.character));
            EXPECT_EQ(Requests().size(), before + 1);
            EXPECT_EQ(Requests().back(), "CharacterIntroScene");
            const auto events = Analytics();
            // Guards the step of two back from the end below.
            ASSERT_GE(events.size(), 2u);
            EXPECT_EQ(
                std::vector<std::string>(events.end() - 2, events.end()),
                (std::vector<std::string>{"character_unlock(name=" + name + ")", "character_pick(name=" + name + ")"}));
        } else {
            // Compares the whole set, so an element that shakes without being short fails too.
            EXPECT_EQ(Shaking(), c.shaken);
            EXPECT_EQ(Game().Oil(), c.oil) << "nothing paid";
            EXPECT_EQ(Game().Mind(), c.mind);
            EXPECT_FALSE(Owned(c.character));
            EXPECT_EQ(Requests().size(), before);
            EXPECT_EQ(Analytics().back(), "mark");
        }
        EXPECT_EQ(Game().Coins(), 50) << "the oil-and-mind route never takes coins";
        Step(40);  // the shake ends
    }
}

TEST_F(CharacterUnlockTest, CoinsShakeWhenShortAndBuyWhateverTheChallenge) {
    // The challenge stays unmet for the whole test, so it cannot be what lets the purchase
    // through.
    Core::CountersController::Set(Counter::FullTvWatch, 0);
    // One coin below the price of 16.
    Wallet(0, 0, 15);
    At(CharacterName::Pigi);
    Tap("UnlockCoins");
    EXPECT_EQ(Shaking(), (std::set<std::string>{"CoinsCondition", "Coins", "PlusButton"}));
    EXPECT_EQ(Game().Coins(), 15);
    EXPECT_FALSE(Owned(CharacterName::Pigi));
    EXPECT_EQ(Requests(), std::vector<std::string>{});

    // Lets the shake of the refused press end before the second try.
    Step(40);
    Game().SetCoins(16);
    Show();
    Tap("UnlockCoins");
    // Exactly the price is enough and leaves 0.
    EXPECT_EQ(Game().Coins(), 0);
    EXPECT_TRUE(Owned(CharacterName::Pigi)) << "the coin route does not wait for the challenge";
    EXPECT_EQ(Game().Oil(), 0);
    EXPECT_EQ(Requests(), std::vector<std::string>{"CharacterIntroScene"});
    // The complete list, so the refused press before it logged nothing.
    EXPECT_EQ(Analytics(),
              (std::vector<std::string>{"character_unlock_coins(name=Pigi)", "character_pick(name=Pigi)"}));
}

// What the screen hides is refused in code too: the pay buttons of an owned character, and the
// coin route of a character that has none (Celestia's table price is 0).
TEST_F(CharacterUnlockTest, AnOwnedCharacterOrOneWithoutACoinRouteIsNotSold) {
    // Plenty of everything, so a refusal cannot come from a lack of oil, mind or coins.
    Wallet(5000, 5000, 50);
    At(CharacterName::Celestia);
    UI::UIComponent::VisibilityShow(E("CoinsBlock"));  // pressed even so
    Tap("UnlockCoins");
    EXPECT_FALSE(Owned(CharacterName::Celestia));

    // Roro is owned before the showing, and both pay buttons are then pressed.
    Game().SetCharactersUnlocked({{"Roro", true}});
    At(CharacterName::Roro);
    Tap("Unlock");
    Tap("UnlockCoins");
    EXPECT_EQ(Game().Oil(), 5000);
    EXPECT_EQ(Game().Mind(), 5000);
    EXPECT_EQ(Game().Coins(), 50);
    // Covers the presses on both characters: none of them led on to the introduction.
    EXPECT_EQ(Requests(), std::vector<std::string>{});
    EXPECT_EQ(Analytics(), std::vector<std::string>{});
}

// One purchase is one save: until it is made, the device holds none of its writes.
TEST_F(CharacterUnlockTest, APurchaseGoesToTheDeviceInOneSave) {
    // Written before the scope opens, which is why the file already holds 400 oil when it is read
    // inside.
    Wallet(400, 400, 0);
    {
        // Holds the writes back until it goes out of scope. The inner braces therefore mark the
        // moment of the save, and moving the second read inside them would find the old values.
        Core::PersistenceController::SaveTogether together;
        Game().SetOil(100);
        Game().SetCharactersUnlocked({{"Chordy", true}});
        // Reads the stored file through a separate store, as the game state in memory already has
        // the new values.
        auto disk = Engine::PreferenceStore::OpenReadOnly(StoreFile());
        ASSERT_TRUE(disk.IsOk());
        EXPECT_EQ(disk.Value().GetInt("Oil", 0), 400) << "a kill here leaves the oil unspent";
        EXPECT_EQ(disk.Value().GetString("CharactersUnlocked", ""), "");
    }
    // Opened anew after the scope has closed, so that it reads what the save wrote.
    auto disk = Engine::PreferenceStore::OpenReadOnly(StoreFile());
    ASSERT_TRUE(disk.IsOk());
    EXPECT_EQ(disk.Value().GetInt("Oil", 0), 100);
    EXPECT_NE(disk.Value().GetString("CharactersUnlocked", "").find("Chordy"), std::string::npos);
}

TEST_F(CharacterUnlockTest, BackAndPlusLeadToTheMenuAndTheStoreWithoutAClick) {
    At(CharacterName::Razzy);
    // Made after the showing, so it hears just the two presses.
    Testing::BusRecorder sounds(EventEmitter::OnSound);
    Tap("Back");
    Tap("PlusButton");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Menu", "Store"}));
    EXPECT_EQ(sounds.Texts(), std::vector<std::string>{});
}

namespace {

// The introduction needs no helpers of its own beyond those of the shared fixture.
class CharacterIntroTest : public Testing::RunScreenFixture<UIComponents::CharacterIntroComponent> {};

}  // namespace

TEST_F(CharacterIntroTest, NextLeadsOnOnceToTheLobbyAfterAnUnlockAndOtherwiseBack) {
    struct Case {
        Types::State before;
        const char* next;
    };
    // After an unlock, Next goes to the lobby; from the battle pass it goes back to the battle
    // pass.
    for (const Case& c :
         {Case{Types::State::CharacterUnlock, "LobbyInit"}, Case{Types::State::Battlepass, "Battlepass"}}) {
        SCOPED_TRACE(Engine::ToString(c.before));
        Game().Character = CharacterName::Pigi;
        // Set before the showing, since Next chooses its way by the state the player came from.
        Game().prevState = c.before;
        Show();
        EXPECT_EQ(Text("Name"), "Dr Picasso");
        const size_t before = Requests().size();
        // The second case also shows that a new showing makes Next work again after the first case
        // has used it up.
        Tap("Next");
        Tap("Next");
        // Also ensures that the list is not empty before its last entry is read.
        ASSERT_EQ(Requests().size(), before + 1) << "a second tap does nothing";
        EXPECT_EQ(Requests().back(), c.next);
    }
}

TEST_F(CharacterUnlockTest, APurchaseGoesToTheProgressTraceWithItsRouteAndPriceAndThePick) {
    std::vector<std::string> lines;
    Battlepass::ProgressTrace::Register();
    // Enabled and given its output before the purchase, so that both lines are caught.
    Engine::Trace::Enable(Battlepass::ProgressTrace::CATEGORY);
    // The function holds a reference to the local list, so it must not stay in place after the
    // test.
    Engine::Trace::SetOutput([&lines](std::string_view line) { lines.emplace_back(line); });
    Wallet(1000, 1000, 0);
    At(CharacterName::Roro);
    Tap("Unlock");
    // Taken off right after the press, before any assertion that could leave the test early and
    // while the list still exists.
    Engine::Trace::SetOutput(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    // Looks for a part of the line, so its other fields are free to change. The oil and mind paid
    // are the full 1000 each, and the coins are 0 on this route.
    EXPECT_NE(lines[0].find(R"("name":"Roro","route":"oil_mind","oil":1000,"mind":1000,"coins":0)"), std::string::npos)
        << lines[0];
    // The pick follows the purchase as a line of its own and names the unlock screen as its
    // origin.
    EXPECT_NE(lines[1].find(R"("event":"pick","character":"Roro","skin":0,"from":"character_unlock")"),
              std::string::npos)
        << lines[1];
}
