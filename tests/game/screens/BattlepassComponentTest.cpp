// The battle-pass screen on the scene's own copy: the strip with its reached and unreached cards
// and its scroll, the header, browsing at both ends, the reward views by kind, both ways to buy
// a character and the skin purchase with too little and enough, the picks that never hand out a
// locked character, the level-up showcase that holds every press, the first visit's view, the
// links from level 3, and handlers that outlive the screen their own request hides.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/CountersController.h"
#include "game/progression/Battlepass/BpItemList.h"
#include "game/progression/Battlepass/ProgressTrace.h"
#include "game/screens/UIComponents/BattlepassComponent.h"
#include "game/screens/UIComponents/PassStrip.h"
#include "tests/game/screens/RunScreenSupport.h"
#include "tests/game/screens/ScreenLayoutSupport.h"

using Core::EventEmitter;
using Types::CharacterName;
using Types::Counter;

namespace {

// Rows of the strip the cases go to.
constexpr int ROLLIE = 0, VENDING = 2, EG = 4, CUSTOM_ROLLIE = 5, SNAPPY = 7, TONY_CAT = 8, RABUBAS = 11, CHORDY = 13,
              GLITTER_BALLIE = 17, CUSTOM_RAZZY = 20, CELESTIA = 24;
// Taken from the list itself, so the tests of the strip's far end follow its length. It is signed
// to compare with the saved index.
constexpr int LAST = static_cast<int>(Battlepass::BpItemList::ListNew.size()) - 1;

// Starts every test with all rewards reached, some sessions played and no experience waiting to be
// shown, so that nothing holds the buttons. A test lowers the level or sets a wallet, opens the
// strip at a row with At, taps, and reads back views, shaking elements, requests and analytics.
class BattlepassScreenTest : public Testing::RunScreenFixture<UIComponents::BattlepassComponent> {
protected:
    void SetUp() override {
        RunScreenFixture::SetUp();
        Game().SetSpSessionsCount(3);
        Level(8000);  // every reward reached
        // After the engine's reset, which empties the bus.
        _indexSets = std::make_unique<Testing::BusRecorder>(EventEmitter::OnBpIndexSet);
    }
    void TearDown() override {
        // The recorder goes before the base tears down, the reverse of the order in SetUp.
        _indexSets.reset();
        RunScreenFixture::TearDown();
    }
    // Both values are set alike, so the screen sees no gain and starts no showcase. Tests that
    // want one set PrevExp lower themselves.
    void Level(int exp) {
        Game().SetExp(exp);
        Game().PrevExp = exp;
    }
    void Wallet(int oil, int mind, int coins) {
        Game().SetOil(oil);
        Game().SetMind(mind);
        Game().SetCoins(coins);
    }
    // The index is set before Show, since the screen picks its focused reward on opening. This way
    // of moving is not counted by BpIndexSets, unlike a press of Prev or Next.
    void At(int index) {
        Game().SetBpIndex(index);
        Show();
    }
    // Looked up on each call, so a check made after a redraw does not hold on to an earlier
    // element.
    Element* Card(int index) const { return UIComponents::PassStrip::CardAt(*E("BpInner"), index); }
    // The reward views displayed now.
    std::set<std::string> Views() {
        std::set<std::string> names;
        for (const char* view : {"CharacterStats", "CharacterUnlock", "Skin", "Mechanic", "CustomSkin"}) {
            if (Displayed(view)) names.insert(view);
        }
        return names;
    }
    // Counts from SetUp on and is never reset, so the expected numbers grow through a test.
    int BpIndexSets() const { return static_cast<int>(_indexSets->Entries().size()); }

private:
    std::unique_ptr<Testing::BusRecorder> _indexSets;
};

}  // namespace

TEST_F(BattlepassScreenTest, TheStripHasACardPerRewardDimmedAboveTheLevelAndScrolledToTheFocus) {
    Level(150);  // level 2
    Wallet(12, 34, 56);
    At(EG);
    ASSERT_EQ(E("BpInner")->childCount(), LAST + 1);
    for (int i = 0; i <= LAST; ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        const Types::BpItem& row = Battlepass::BpItemList::ListNew[static_cast<size_t>(i)];
        Element* card = Card(i);
        EXPECT_TRUE(card->ClassListContains("bpItem"));
        // The level here is 2, and a reward of level 2 already counts as reached; only those above
        // it are dimmed.
        EXPECT_FLOAT_EQ(card->style().opacity.value(), row.Level > 2 ? 0.5f : 1.0f);
        EXPECT_EQ(card->ClassListContains("focused"), i == EG);
        Element* icon = card->ElementAt(0);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->ClassListContains("bpIcon"));
        // The card holds the icon and the icon holds the label. The cast gives null for any other
        // kind of element, and the assertion then stops the test before the label is used.
        const auto* label = dynamic_cast<Engine::UI::TextElement*>(icon->ElementAt(0));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), std::to_string(row.Level));
        EXPECT_TRUE(label->ClassListContains("bpLabel") && label->ClassListContains("textStyled"));
        // Whatever is neither a character nor a mechanic takes the skin picture, custom skins
        // included.
        const auto& expected = row.Type == Types::BpType::Character  ? screen->BpCharacter
                               : row.Type == Types::BpType::Mechanic ? screen->BpMechanic
                                                                     : screen->BpSkin;
        EXPECT_EQ(icon->style().backgroundImage.value(), expected);
    }
    // The strip starts at 288 and moves 144 for each row, so row 4 lies at 288 - 4 * 144 = -288.
    // Row 1 gives the 144 checked in the browsing test.
    EXPECT_EQ(Offsets("BpInner").substr(0, Offsets("BpInner").find(',')), "-288");
    EXPECT_EQ(Text("Level"), "2");
    // Level 2 runs from 100 to 300 experience, so 150 is 50 out of 200. The bar is 256 wide when
    // full, and a quarter of that is the 64 below.
    EXPECT_EQ(Text("Exp"), "50/200");
    EXPECT_FLOAT_EQ(E("Bar")->style().width.value().value, 64.0f);
    EXPECT_EQ(Text("OilLabel"), "12");
    EXPECT_EQ(Text("MindLabel"), "34");
    EXPECT_EQ(Text("CoinsLabel"), "56");

    // At the last level the bar is full.
    Level(9000);
    Show();
    EXPECT_FLOAT_EQ(E("Bar")->style().width.value().value, 256.0f);
    // Experience above the last threshold is shown as the threshold itself, so 9000 does not
    // appear.
    EXPECT_EQ(Text("Exp"), "8000/8000");
}

TEST_F(BattlepassScreenTest, BrowsingStopsAtBothEndsButRedrawsAndAnnouncesEachPress) {
    At(ROLLIE);
    Tap("Prev");
    EXPECT_EQ(Game().BpIndex(), 0);
    // The press at the end changes no index but is still announced.
    EXPECT_EQ(BpIndexSets(), 1);
    EXPECT_TRUE(Card(0)->ClassListContains("focused"));
    Tap("Next");
    EXPECT_EQ(Game().BpIndex(), 1);
    EXPECT_TRUE(Card(1)->ClassListContains("focused"));
    EXPECT_FALSE(Card(0)->ClassListContains("focused"));
    EXPECT_EQ(Offsets("BpInner").substr(0, 3), "144");

    At(LAST);
    Tap("Next");
    EXPECT_EQ(Game().BpIndex(), LAST);
    // Prev and Next at the start and this Next make three; the jump through At adds none.
    EXPECT_EQ(BpIndexSets(), 3);
    EXPECT_EQ(Views(), std::set<std::string>{"CharacterStats"});

    // A reward above the level shows only the lock.
    Level(8000 - 1);  // level 10: Celestia's own
    At(LAST);
    EXPECT_TRUE(Visible("ItemScreen"));
    Level(3999);  // level 8
    At(LAST);
    EXPECT_TRUE(Displayed("LockScreen"));
    EXPECT_FALSE(Visible("ItemScreen"));
    // The text names the level the reward needs, not the player's level, which is 8 here.
    EXPECT_EQ(Text("LockLevel"), "Reach level 10");
}

TEST_F(BattlepassScreenTest, EachKindOfRewardHasItsView) {
    struct Case {
        int index;
        std::set<std::string> views;
    };
    const Case cases[] = {
        {EG, {"CharacterStats"}},        {TONY_CAT, {"Skin"}}, {VENDING, {"Mechanic"}}, {RABUBAS, {"Mechanic"}},
        {CUSTOM_ROLLIE, {"CustomSkin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        At(c.index);
        EXPECT_EQ(Views(), c.views);
    }
    At(CHORDY);
    // The displayed name differs from the code name: the row for Chordy shows Marco, while
    // analytics and ownership go by Chordy.
    EXPECT_EQ(Text("CharacterName"), "Marco");
    EXPECT_FALSE(Displayed("CharacterCredits"));
    // An unowned character offers its purchase and hides the pick button; the two are not shown
    // together.
    EXPECT_TRUE(Displayed("CharacterUnlockButton"));
    EXPECT_FALSE(Displayed("CharacterPickButton"));
    Tap("CharacterUnlockButton");
    EXPECT_EQ(Views(), std::set<std::string>{"CharacterUnlock"});
    EXPECT_EQ(Text("CharacterOilLabel"), "300");
    EXPECT_EQ(Text("CharacterMindLabel"), "300");
    EXPECT_EQ(Text("CharacterUnlockCoinsLabel"), "12");
    EXPECT_TRUE(Displayed("CharacterCondition"));
    // A focus change leaves the unlock view.
    Tap("Next");
    // The focus is back on the same reward, so this shows that the unlock view is dropped by the
    // move and not kept per reward.
    Tap("Prev");
    EXPECT_EQ(Views(), std::set<std::string>{"CharacterStats"});

    At(VENDING);
    EXPECT_EQ(Text("MechanicName"), "Vending");
    // Both mechanics share one view, and only the Rabubas row adds the pick button to it.
    EXPECT_FALSE(Displayed("RabubaPick"));
    At(RABUBAS);
    EXPECT_TRUE(Displayed("RabubaPick"));
    At(CUSTOM_RAZZY);
    EXPECT_EQ(Text("CustomSkinName"), "Razzy Custom Skin");
    At(TONY_CAT);
    EXPECT_EQ(Text("SkinName"), "Tony Cat");
    EXPECT_TRUE(Displayed("SkinUnlock"));
    EXPECT_FALSE(Displayed("SkinPick"));
    EXPECT_EQ(Text("SkinUnlockCoinsConditionLabel"), "7");
}

TEST_F(BattlepassScreenTest, OilAndMindShakeWhatIsShortOrTheChallengeAndBuyOnlyWhenAllAreMet) {
    struct Case {
        const char* what;
        int oil, mind, evades;
        std::set<std::string> shaken;  // empty: bought
    };
    // Read from the table the game uses, so the cases stay at the boundary if the goal changes.
    const int goal = Attributes::CharactersAttributes::COUNTERS_NEW[CharacterName::Chordy].Goal;
    // Each price is 300, and the cases sit one below and exactly on it. Prices are looked at
    // before the challenge: a shortage shakes the balance and the price, and the challenge shakes
    // only when both balances suffice.
    const Case cases[] = {
        {"mind short", 300, 299, goal, {"Mind", "CharacterMind"}},
        {"both short", 299, 299, goal, {"Oil", "CharacterOil", "Mind", "CharacterMind"}},
        {"enough, the challenge open", 300, 300, goal - 1, {"CharacterCondition"}},
        {"exactly the prices", 300, 300, goal, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ownership and the ridden character are set back for each case, so a purchase cannot
        // carry over into the next.
        Game().SetCharactersUnlocked({});
        Game().Character = CharacterName::Rollie;
        Wallet(c.oil, c.mind, 50);
        Core::CountersController::Set(Counter::Evade, c.evades);
        At(CHORDY);
        // Requests add up over the cases, and a refused purchase must leave this count as it was.
        const size_t before = Requests().size();
        Tap("CharacterUnlockButton");
        Tap("CharacterUnlockOilButton");
        if (c.shaken.empty()) {
            EXPECT_EQ(Game().Oil(), 0);
            EXPECT_EQ(Game().Mind(), 0);
            EXPECT_TRUE(Owned(CharacterName::Chordy));
            EXPECT_EQ(Game().Character, CharacterName::Chordy);
            EXPECT_EQ(Requests().back(), "BpNext");
            const auto events = Analytics();
            ASSERT_GE(events.size(), 2u);
            // Only the last two events are compared, as the log covers the whole test. The unlock
            // comes before the pick, since a bought character is taken at once.
            EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
                      (std::vector<std::string>{"character_unlock(name=Chordy)", "character_pick(name=Chordy)"}));
        } else {
            EXPECT_EQ(Shaking(), c.shaken);
            EXPECT_EQ(Game().Oil(), c.oil) << "nothing paid";
            EXPECT_EQ(Game().Mind(), c.mind);
            EXPECT_FALSE(Owned(CharacterName::Chordy));
            EXPECT_EQ(Requests().size(), before);
        }
        // Holds for every case: this route never touches the coins, bought or refused.
        EXPECT_EQ(Game().Coins(), 50);
        // Lets the shaking end, so the next case does not find elements still shaking from this
        // one.
        Step(40);
    }
}

TEST_F(BattlepassScreenTest, CoinsBuyACharacterWhateverTheChallengeAndASkinOnlyOnceItsChallengeIsMet) {
    // The challenge is untouched, so the purchase below shows that coins alone are enough for a
    // character.
    Core::CountersController::Set(Counter::Evade, 0);
    // One coin below the price of 12.
    Wallet(0, 0, 11);
    At(CHORDY);
    Tap("CharacterUnlockButton");
    Tap("CharacterUnlockCoinsButton");
    EXPECT_EQ(Shaking(), (std::set<std::string>{"CharacterUnlockCoinsCondition", "Coins", "Plus"}));
    EXPECT_FALSE(Owned(CharacterName::Chordy));
    Step(40);
    Game().SetCoins(12);
    Show();
    // Showing the screen again went back to the stats view, so the unlock view has to be opened
    // once more.
    Tap("CharacterUnlockButton");
    Tap("CharacterUnlockCoinsButton");
    EXPECT_EQ(Game().Coins(), 0);
    EXPECT_TRUE(Owned(CharacterName::Chordy));
    // A single request for the two attempts: the refused one sent none.
    EXPECT_EQ(Requests(), std::vector<std::string>{"BpNext"});

    // A skin: one coin short shakes the coins and its price; its challenge holds it back.
    Game().SetCoins(6);
    At(TONY_CAT);
    Tap("SkinUnlockButton");
    EXPECT_EQ(Shaking(), (std::set<std::string>{"Coins", "SkinUnlockCoinsCondition"}));
    Step(40);
    Game().SetCoins(14);
    Core::CountersController::Set(Counter::BallLevelComplete, 0);
    At(GLITTER_BALLIE);
    Tap("SkinUnlockButton");
    // The coins do not shake, so 14 covers the price and the open challenge alone holds the skin
    // back.
    EXPECT_EQ(Shaking(), std::set<std::string>{"SkinUnlockCondition"});
    EXPECT_EQ(Game().Coins(), 14);
    Step(40);

    Game().SetCoins(7);
    // Starts from 0, so the 2 checked below can only come from the purchase.
    Game().CurrentSkin = 0;
    At(TONY_CAT);
    Tap("SkinUnlockButton");
    EXPECT_EQ(Game().Coins(), 0);
    EXPECT_TRUE(Game().SkinsUnlocked.count("TonyCat"));
    // The skin belongs to Rollie, so buying it also makes him the current character, as the pick
    // event confirms.
    EXPECT_EQ(Game().Character, CharacterName::Rollie);
    EXPECT_EQ(Game().CurrentSkin, 2);
    EXPECT_EQ(Requests().back(), "BpNext");
    EXPECT_EQ(Analytics().back(), "character_pick(name=Rollie)");
}

TEST_F(BattlepassScreenTest, NoPickHandsOutALockedCharacter) {
    // None of the presses below leads to Suk, so any pick that goes through shows up as a change.
    Game().Character = CharacterName::Suk;
    Game().CurrentSkin = 0;
    // Razzy's custom skin while Razzy is locked: the press only shakes.
    At(CUSTOM_RAZZY);
    EXPECT_TRUE(HasClass("CustomSkinPick", "locked"));
    Tap("CustomSkinPick");
    EXPECT_EQ(Game().Character, CharacterName::Suk);
    EXPECT_EQ(Shaking(), std::set<std::string>{"CustomSkinPick"});
    EXPECT_EQ(Requests(), std::vector<std::string>{});
    Step(40);

    At(CUSTOM_ROLLIE);
    Tap("CustomSkinPick");
    EXPECT_EQ(Game().Character, CharacterName::Rollie);
    EXPECT_EQ(Game().CurrentSkin, 1);
    EXPECT_EQ(Requests(), std::vector<std::string>{"BpNext"});

    // The pick button of a locked character is hidden; pressed even so, it picks nothing.
    At(CELESTIA);
    EXPECT_FALSE(Displayed("CharacterPickButton"));
    // Shown by hand so that the tap reaches the button. The handler itself has to refuse; hiding
    // the button is not enough.
    UI::UIComponent::Show(E("CharacterPickButton"));
    Tap("CharacterPickButton");
    EXPECT_EQ(Game().Character, CharacterName::Rollie);
    // Still the one request from picking the custom skin above.
    EXPECT_EQ(Requests().size(), 1u);

    // The first visit's big button on a saved index at a locked character rides an owned one.
    Game().SetSpSessionsCount(0);
    // The saved character is locked as well as the focused one, so the button can take neither and
    // falls back to Rollie.
    Game().Character = CharacterName::Celestia;
    At(CELESTIA);
    Tap("BigButton");
    EXPECT_EQ(Game().Character, CharacterName::Rollie);
    EXPECT_EQ(Requests().back(), "BpNext");
    // And on an owned character it takes that one.
    Game().SetCharactersUnlocked({{"Snappy", true}});
    At(SNAPPY);
    Tap("BigButton");
    EXPECT_EQ(Game().Character, CharacterName::Snappy);
    // One from the custom skin and one from each press of the big button.
    EXPECT_EQ(Requests().size(), 3u);
}

TEST_F(BattlepassScreenTest, TheFirstVisitShowsOnlyTheBigButtonAndLaterVisitsLoseIt) {
    Game().SetSpSessionsCount(0);
    At(ROLLIE);
    for (const char* name : {"Oil", "Mind", "Coins", "Settings", "Plus", "Prev", "Next"}) {
        EXPECT_FALSE(Visible(name)) << name;
    }
    EXPECT_TRUE(Displayed("BigButton"));
    EXPECT_EQ(Views(), std::set<std::string>{"CharacterStats"});
    EXPECT_EQ(Misplaced("BigButton", SafeBox()), "");

    // A single finished session is enough to end the first visit.
    Game().SetSpSessionsCount(1);
    Show();
    // The button is gone from the tree, not just hidden, so looking it up gives null. Code that
    // runs on later visits must allow for that.
    EXPECT_EQ(shown->Root()->Q("BigButton"), nullptr);
    for (const char* name : {"Oil", "Settings", "Prev", "Next"}) EXPECT_TRUE(Visible(name)) << name;
}

TEST_F(BattlepassScreenTest, TheLinksShowAndWorkFromLevelThree) {
    Level(299);  // level 2
    At(ROLLIE);
    EXPECT_FALSE(Visible("LinksLeft"));
    EXPECT_FALSE(Visible("LinksRight"));
    // Made visible by hand so that the tap lands. The missing analytics show that the handler
    // checks the level itself.
    UI::UIComponent::VisibilityShow(E("LinksLeft"));
    Tap("Wiki");
    EXPECT_EQ(Analytics(), std::vector<std::string>{});

    // 300 is the first experience of level 3, one above the 299 used before.
    Level(300);
    Show();
    EXPECT_TRUE(Visible("LinksLeft"));
    EXPECT_TRUE(Visible("LinksRight"));
    for (const char* name : {"Wiki", "Dis", "YT", "TT"}) Tap(name);
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"link_open(name=wiki)", "link_open(name=discord)",
                                                     "link_open(name=yt)", "link_open(name=tt)"}));
}

TEST_F(BattlepassScreenTest, TheShowcaseShakesTheLevelWalksTheNewRewardsAndHoldsEveryPress) {
    Game().SetExp(900);  // level 5: Rabubas, Eg's custom skin, Chordy
    // PrevExp behind Exp is what starts the showcase on opening.
    Game().PrevExp = 600;
    At(ROLLIE);
    EXPECT_TRUE(screen->IsShowcaseGoing());
    // Both presses are dropped, not queued: the index and the requests stay unchanged, and the
    // walk below starts from row 0.
    Tap("Next");
    Tap("Plus");
    EXPECT_EQ(Game().BpIndex(), 0) << "pressed during the showcase";
    EXPECT_EQ(Requests(), std::vector<std::string>{});

    Step(15);  // 0.25 s: the level display shakes
    EXPECT_EQ(Shaking(), std::set<std::string>{"LevelContainer"});
    std::vector<int> visited;
    // At most six seconds of frames, so a showcase that never ends fails the check below instead
    // of hanging the test.
    for (int frame = 0; frame < 60 * 6 && screen->IsShowcaseGoing(); ++frame) {
        Step();
        // Notes the index only when it changes. The first entry is 0, because the strip has not
        // moved yet while the level display shakes.
        if (visited.empty() || visited.back() != Game().BpIndex()) visited.push_back(Game().BpIndex());
    }
    EXPECT_EQ(visited, (std::vector<int>{0, RABUBAS, RABUBAS + 1, CHORDY}));
    EXPECT_FALSE(screen->IsShowcaseGoing());
    // One announcement for each of the three rewards visited; the held press of Next added none.
    EXPECT_EQ(BpIndexSets(), 3);
    // Presses work again once the showcase is over, moving from row 13 back to 12.
    Tap("Prev");
    EXPECT_EQ(Game().BpIndex(), RABUBAS + 1);

    // A level without rewards of its own shakes only the level display.
    Game().SetExp(8000);
    Game().PrevExp = 6000;
    At(ROLLIE);
    for (int frame = 0; frame < 60 * 2 && screen->IsShowcaseGoing(); ++frame) Step();
    EXPECT_FALSE(screen->IsShowcaseGoing());
    EXPECT_EQ(Game().BpIndex(), ROLLIE);
}

TEST_F(BattlepassScreenTest, AHandlerOutlivesTheScreenItsRequestHides) {
    // As entering the next state does: the screen is hidden and its tree dropped within the request.
    struct Hider {
        // Runs inside the request that the button's handler emits, so the tree is gone by the time
        // control returns to that handler.
        void OnState(Types::State) { UI::UIController::Current()->Render(Types::UIName::Menu); }
    } hider;
    // Enough for both purchases in the loop, so the wallet is filled only once.
    Wallet(5000, 5000, 50);
    Core::CountersController::Set(Counter::Evade, 1000);
    // The listener is a local object, so it has to be removed from the bus before the test
    // returns, as the last line does.
    EventEmitter::OnStateChange.Add(&hider, &Hider::OnState);
    for (const char* button : {"CharacterUnlockOilButton", "CharacterUnlockCoinsButton", "CharacterPickButton"}) {
        SCOPED_TRACE(button);
        const bool pick = std::string_view(button) == "CharacterPickButton";
        // Picking needs an owned character and buying needs an unowned one, so ownership is set
        // for each button.
        Game().SetCharactersUnlocked(pick ? Core::GameState::BoolMap{{"Snappy", true}} : Core::GameState::BoolMap{});
        At(pick ? SNAPPY : CHORDY);
        if (!pick) Tap("CharacterUnlockButton");
        Tap(button);
        // A null root means the tree was dropped during the press. The handler must not touch its
        // elements after sending the request.
        EXPECT_EQ(shown->Root(), nullptr) << "hidden by its own request";
        EXPECT_EQ(Requests().back(), "BpNext");
    }
    EventEmitter::OnStateChange.Remove(&hider, &Hider::OnState);
}

TEST_F(BattlepassScreenTest, ASavedIndexOutsideTheStripOpensOnTheNearestReward) {
    // Declared before the showing that logs it, so that the error counts as expected.
    ExpectLogError("outside the strip");
    At(99);
    // The saved index is corrected as well, 99 becoming the last row, so later code finds a valid
    // one.
    EXPECT_EQ(Game().BpIndex(), LAST);
    EXPECT_TRUE(Card(LAST)->ClassListContains("focused"));
}

TEST_F(BattlepassScreenTest, AShowcaseCutShortByLeavingTheScreenStopsThereAndTheNextShowingStartsAfresh) {
    Game().SetExp(900);
    Game().PrevExp = 600;
    At(ROLLIE);
    Step(30);  // the level display shaking
    ShowOther();
    Step(60 * 5);
    EXPECT_EQ(Game().BpIndex(), ROLLIE) << "nothing walks the strip of a hidden screen";
    // Removes the gain, so a showcase seen on the next showing could only be a leftover of the one
    // cut short.
    Game().PrevExp = 900;
    Show();
    EXPECT_FALSE(screen->IsShowcaseGoing());
    // The press goes through, so the hold on the buttons ended with the interrupted showcase.
    Tap("Next");
    EXPECT_EQ(Game().BpIndex(), ROLLIE + 1);
}

TEST_F(BattlepassScreenTest, UnlocksAndPicksGoToTheProgressTrace) {
    std::vector<std::string> lines;
    Battlepass::ProgressTrace::Register();
    Engine::Trace::Enable(Battlepass::ProgressTrace::CATEGORY);
    // The text arrives as a view, so each line is copied into a string to be kept until the
    // checks.
    Engine::Trace::SetOutput([&lines](std::string_view line) { lines.emplace_back(line); });
    Wallet(0, 0, 8);
    At(SNAPPY);
    Tap("CharacterUnlockButton");
    Tap("CharacterUnlockCoinsButton");
    // The output refers to the local list, so it is taken off before the test can return. It
    // stands ahead of the assertion because a failed one leaves the function at once.
    Engine::Trace::SetOutput(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    // Searches for a part of the line, so other fields around it do not matter.
    EXPECT_NE(lines[0].find(
                  R"("event":"unlock","kind":"character","name":"Snappy","route":"coins","oil":0,"mind":0,"coins":8)"),
              std::string::npos)
        << lines[0];
    // The second line, as the pick follows the unlock; its source tells that it came with a
    // purchase and not from the pick button.
    EXPECT_NE(lines[1].find(R"("event":"pick","character":"Snappy","skin":0,"from":"battlepass_unlock")"),
              std::string::npos)
        << lines[1];
}

// Laid out on the screens a phone or a tablet gives, with and without a notch's insets, with the
// widest balances and each kind of reward's view: every button in the safe area with nothing over
// its middle, and no text off its box (a card's level sits on its card's band, over its icon's edge).
TEST_F(BattlepassScreenTest, ButtonsStayInTheSafeAreaUncoveredAndNoTextRunsOffItsBox) {
    // The notched phone keeps 2400 - 90 - 130 = 2180 of its height between the two insets.
    const Testing::ScreenSize sizes[] = {
        {"720 x 1280", 720, 1280, {}},
        {"a tall phone with a notch and a home bar", 1080, 2400, {0, 90, 1080, 2400 - 90 - 130}},
        {"a tablet", 1536, 2048, {}},
        {"a small old phone", 480, 800, {}},
    };
    struct View {
        int index;
        // Only the buttons that this reward's view displays, plus the shared ones, which are
        // listed once with the first row.
        std::vector<const char*> buttons;
    };
    const View views[] = {
        {CHORDY, {"Prev", "Next", "Plus", "Settings", "CharacterUnlockButton", "Wiki", "Dis", "YT", "TT"}},
        {TONY_CAT, {"SkinUnlockButton"}},
        {RABUBAS, {"RabubaPick"}},
        {CUSTOM_RAZZY, {"CustomSkinDownload", "CustomSkinUpload", "CustomSkinPick"}},
    };
    Wallet(88888, 88888, 8888);
    for (const Testing::ScreenSize& size : sizes) {
        // Set before the screen is shown, so that the layout works with this size.
        Testing::UseScreenSize(size);
        for (const View& view : views) {
            SCOPED_TRACE(std::string(size.what) + ", row " + std::to_string(view.index));
            At(view.index);
            for (const char* button : view.buttons) EXPECT_EQ(Misplaced(button, SafeBox()), "") << button;
            EXPECT_EQ(Overflowing({"bpLabel"}), std::vector<std::string>{});
        }
        // The character's unlock view, with its challenge and both routes.
        At(CHORDY);
        Tap("CharacterUnlockButton");
        // The tap swapped the views, so a new layout has to run before positions are measured.
        Panel().Layout();
        for (const char* button : {"CharacterUnlockOilButton", "CharacterUnlockCoinsButton"}) {
            EXPECT_EQ(Misplaced(button, SafeBox()), "") << size.what << ": " << button;
        }
        EXPECT_EQ(Overflowing({"bpLabel"}), std::vector<std::string>{}) << size.what;
    }
    // The safe area outlives this screen, and without the reset the following tests would be laid
    // out with it.
    Engine::UI::Panel::ResetSafeArea();
}
