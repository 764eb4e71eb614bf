// The lobby display on the scene's own copy of the screen and its authored document: the movement
// part (Run/Walk and Fly per character, Interact on reach, the dash flash, the water mark), the
// header (balances, battle-pass level, experience and bar), the stand's card for each kind of
// reward, the picks and both unlock routes with too little and enough, the skin card, the presses
// the card only hides (a locked pick, the coin route of a character without one or already owned,
// a row outside the table), and the layout on the windows a phone or a tablet gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/CountersController.h"
#include "game/progression/Battlepass/BpItemList.h"
#include "game/screens/UIComponents/LobbyNewComponent.h"
#include "tests/game/screens/RunScreenSupport.h"
#include "tests/game/screens/ScreenLayoutSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Types::BpType;
using Types::CharacterName;
using Types::Counter;
using Types::Skin;

namespace {

// The fixture adds lobby helpers to the run-screen fixture, which supplies the screen, the panel
// and the game state. Tests find reward rows by content, walk the character into a stand with
// AtStand, then compare what is displayed, saved, logged and sent over the bus.
class LobbyNewTest : public Testing::RunScreenFixture<UIComponents::LobbyNewComponent> {
protected:
    // The safe area is static state of Panel, so it outlives the test's own panel. It is reset
    // here, before the base teardown, so that no window setting leaks into the next test.
    void TearDown() override {
        Engine::UI::Panel::ResetSafeArea();
        RunScreenFixture::TearDown();
    }
    void Wallet(int oil, int mind, int coins) {
        Game().SetOil(oil);
        Game().SetMind(mind);
        Game().SetCoins(coins);
    }
    // The row of the reward table that holds `character` (or `skin`).
    static int RowOf(CharacterName character) {
        // The type is compared as well as the character because rows of other kinds carry a
        // Character field too, so a match on the character alone could land on a skin's row.
        return Row([&](const Types::BpItem& i) { return i.Type == BpType::Character && i.Character == character; });
    }
    static int RowOf(Skin skin) {
        return Row([&](const Types::BpItem& i) { return i.Type == BpType::Skin && i.Skin == skin; });
    }
    // Linear search through the table, first match wins. Looking rows up by content keeps the
    // tests valid when the table is reordered.
    template <class Match>
    static int Row(Match match) {
        const auto rows = Battlepass::BpItemList::GetList();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (match(rows[i])) return static_cast<int>(i);
        }
        // ADD_FAILURE marks the test failed but does not stop it. Row 0 is returned so the caller
        // still has a usable index, and later failures in the same test may only follow from this
        // one.
        ADD_FAILURE() << "no such row";
        return 0;
    }
    // The character steps into the stand of `row`, the screen being shown.
    void AtStand(int row) {
        // Shows the screen only when it is not the current one, so a second stand in the same
        // showing keeps its state. The null test comes first because screen may not have been
        // built yet.
        if (!screen || UI::UIController::Current()->Shown() != screen) Show();
        // The index must be saved before the event is sent: the event carries only a bool, so the
        // card has to take its row from the saved index.
        Game().SetBpIndex(row);
        EventEmitter::EmitBpItemRender(true);
    }
    bool OwnedSkin(Skin skin) const { return Game().SkinsUnlocked.count(std::string(Engine::ToString(skin))) > 0; }
    // "CharacterStats", "CharacterUnlock" and "Skin" as shown now, joined.
    std::string Panels() {
        std::string text;
        for (const char* panel : {"CharacterStats", "CharacterUnlock", "Skin"}) {
            // The order of the names is fixed by the list, so two visible panels would read
            // "CharacterStats Skin". That makes a panel left over from an earlier stand show up in
            // a plain string comparison.
            if (Displayed(panel)) text += text.empty() ? panel : std::string(" ") + panel;
        }
        return text.empty() ? "none" : text;
    }
    // What the bus recorder writes for the unlock of `row`.
    static std::string UnlockText(int row) {
        const Types::BpItem& i = Battlepass::BpItemList::GetList()[static_cast<size_t>(row)];
        return "OnBpItemUnlock({" + std::to_string(i.Level) + ", " + std::string(Engine::ToString(i.Type)) + ", " +
               std::string(Engine::ToString(i.Character)) + ", " + std::string(Engine::ToString(i.Skin)) + ", " +
               std::string(Engine::ToString(i.Mechanic)) + "})";
    }
    // Shown together with every element around it.
    bool InView(std::string_view name) {
        // Styles are resolved by the layout pass, so it has to run before the walk up the parents.
        // One ancestor with display none is enough to hide the element.
        Panel().Layout();
        for (Element* e = E(name); e; e = e->parent()) {
            if (e->resolvedStyle().display == Engine::UI::Display::None) return false;
        }
        return true;
    }
    // Names the picture by comparing the resolved background with the screen's own Run and Walk
    // pictures, after a layout pass so the style is current.
    std::string Picture(std::string_view name) {
        Panel().Layout();
        const Engine::UI::PictureRef& shown = E(name)->resolvedStyle().backgroundImage;
        return shown == screen->Run ? "Run" : shown == screen->Walk ? "Walk" : "other";
    }
};

}  // namespace

// Each character is shown in turn and must offer just its own movement buttons. The second half
// checks that Run changes the game state directly, while Fly goes out as a jump on the bus.
TEST_F(LobbyNewTest, RunAndFlyFollowTheCharacterAndRunActsOnThePressWithoutTellingAnyone) {
    struct Case {
        CharacterName character;
        bool run, fly;
    };
    for (Case c : {Case{CharacterName::Pigi, false, true}, Case{CharacterName::Ssanik, false, false},
                   Case{CharacterName::Rollie, true, false}, Case{CharacterName::Celestia, true, false}}) {
        SCOPED_TRACE(Engine::ToString(c.character));
        Game().Character = c.character;
        Show();
        EXPECT_EQ(Displayed("Run"), c.run);
        EXPECT_EQ(Displayed("Fly"), c.fly);
    }

    Game().Character = CharacterName::Rollie;
    Show();
    // The button pictures the pace a press would switch to: "Run" while walking, and "Walk" once
    // IsRunning is set.
    EXPECT_EQ(Picture("Run"), "Run");
    Testing::BusRecorder bus(EventEmitter::OnToggleRun, EventEmitter::OnJump, EventEmitter::OnSound);
    // Press without a release yet, so the checks that follow prove the action happens on touch
    // down and does not wait for the finger to lift.
    Press("Run");
    EXPECT_TRUE(Game().IsRunning);
    EXPECT_EQ(Picture("Run"), "Walk");
    Release("Run");
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{}) << "the lobby's pace is its own, and silent";

    Game().Character = CharacterName::Pigi;
    // Pigi was already shown in the loop above, and this hides and shows the screen once more. A
    // handler left bound from an earlier showing would make the single press below send OnJump
    // twice.
    ShowOther();
    Show();
    Press("Fly");
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnJump()"}) << "on the press, once however often shown";
}

TEST_F(LobbyNewTest, InteractShowsOnReachAndReachesWhatIsInReach) {
    Show();
    EXPECT_FALSE(Displayed("Interact"));
    EventEmitter::EmitReach(true);
    EXPECT_TRUE(Displayed("Interact"));
    // OnInteractWithId and OnSound are recorded only to prove they stay silent: the tap must send
    // the plain OnInteract and no click.
    Testing::BusRecorder bus(EventEmitter::OnInteract, EventEmitter::OnInteractWithId, EventEmitter::OnSound);
    Tap("Interact");
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnInteract()"});
    EventEmitter::EmitReach(false);
    EXPECT_FALSE(Displayed("Interact"));
}

TEST_F(LobbyNewTest, PlusAndSettingsLeadToTheStoreAndTheGraphicsSettingWithAClick) {
    Show();
    // One recorder listens to both events, so the expected list also fixes their order: the click
    // comes before the state change for each button.
    Testing::BusRecorder bus(EventEmitter::OnSound, EventEmitter::OnStateChange);
    Tap("Plus");
    Tap("Settings");
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnSound(Click)", "OnStateChange(Store)", "OnSound(Click)",
                                                     "OnStateChange(SettingsScene)"}));
}

// The expected level, range and bar width are worked out for two experience curves, including the
// last level, where the numbers stop growing.
TEST_F(LobbyNewTest, TheHeaderShowsTheBalancesTheLevelAndTheExperienceWithinIt) {
    struct Case {
        int exp;
        bool newCurve;
        const char* level;
        const char* range;
        float bar;
    };
    // A full bar is 256 wide. With 120 experience, level 2 began at 100, so 20 of 200 is filled:
    // 256 * 20 / 200 = 25.6. On the first curve 7999 is one point short of level 11. From 8000 on,
    // the header stays at 8000/8000 with a full bar, however much more is earned. On the new curve
    // the same happens at 4600, so 4700 reads 4600/4600.
    const Case cases[] = {
        {0, false, "0", "0/50", 0},
        {120, false, "2", "20/200", 25.6f},
        {7999, false, "10", "1999/2000", 255.872f},
        {8000, false, "11", "8000/8000", 256},
        {99999, false, "11", "8000/8000", 256},
        {4700, true, "11", "4600/4600", 256},
        {250, true, "3", "50/200", 64},
    };
    Wallet(1234, 56, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        // The value 1002 selects the new curve and 0 the first one. Both it and the experience are
        // set before Show, so the header is drawn from them.
        Game().SetVar(c.newCurve ? 1002 : 0);
        Game().SetExp(c.exp);
        Show();
        EXPECT_EQ(Text("Level"), c.level);
        EXPECT_EQ(Text("Exp"), c.range);
        // worldBound is only current after a layout pass. The small tolerance on the width below
        // absorbs float rounding.
        Panel().Layout();
        EXPECT_NEAR(E("Bar")->worldBound().width, c.bar, 0.01f);
        EXPECT_EQ(Text("OilLabel"), "1234");
        EXPECT_EQ(Text("MindLabel"), "56");
        EXPECT_EQ(Text("CoinsLabel"), "7");
    }
}

// Walks one screen through a stand of each kind without hiding it in between, so each card must
// also clear what the previous one showed.
TEST_F(LobbyNewTest, TheCardShowsThePanelOfEachKindOfReward) {
    Core::CountersController::Set(Counter::Evade, 3);
    Show();
    EXPECT_FALSE(Displayed("ItemScreen")) << "until a stand is entered";

    AtStand(RowOf(CharacterName::Suk));  // owned on every profile
    EXPECT_TRUE(Displayed("ItemScreen"));
    EXPECT_EQ(Panels(), "CharacterStats");
    EXPECT_EQ(Text("CharacterName"), "George");
    EXPECT_FALSE(Displayed("CharacterCredits"));
    EXPECT_EQ(Text("CharacterHearts"), "3");
    EXPECT_EQ(Text("CharacterSpeed"), "1");
    EXPECT_EQ(Text("CharacterTech"), "3");
    EXPECT_TRUE(Displayed("CharacterPickButton"));

    AtStand(RowOf(CharacterName::Chordy));
    EXPECT_EQ(Panels(), "CharacterUnlock");
    EXPECT_EQ(Text("CharacterUnlockName"), "Marco");
    EXPECT_FALSE(Displayed("CharacterUnlockCredits"));
    EXPECT_TRUE(Displayed("CharacterCondition"));
    // The expected text comes from the same counter formatter, given the goal of 15, so the test
    // checks the counter and goal chosen and not the wording.
    EXPECT_EQ(Text("CharacterConditionLabel"), Core::CountersController::GetString(Counter::Evade, true, 15));
    EXPECT_EQ(Text("CharacterOilLabel"), "300");
    EXPECT_EQ(Text("CharacterMindLabel"), "300");
    EXPECT_TRUE(Displayed("CharacterUnlockCoins"));
    EXPECT_EQ(Text("CharacterUnlockCoinsLabel"), "12");

    // Celestia: no counter, a credit line, and no coin route (and with it no coin button).
    AtStand(RowOf(CharacterName::Celestia));
    EXPECT_TRUE(Displayed("CharacterUnlockCredits"));
    EXPECT_FALSE(Displayed("CharacterCondition"));
    EXPECT_FALSE(Displayed("CharacterUnlockCoins"));
    EXPECT_EQ(Text("CharacterOilLabel"), "2000");

    AtStand(RowOf(Skin::ElephantGeorge));
    EXPECT_EQ(Panels(), "Skin");
    EXPECT_EQ(Text("SkinName"), "Elephant George");
    EXPECT_TRUE(Displayed("SkinCredit"));
    EXPECT_TRUE(Displayed("SkinUnlock"));
    EXPECT_FALSE(Displayed("SkinPick"));
    EXPECT_FALSE(Displayed("SkinUnlockCondition"));
    EXPECT_EQ(Text("SkinUnlockCoinsConditionLabel"), "7");

    // These two kinds have no panel of their own among the three: the card opens, but the skin
    // panel of the stand before must be gone.
    for (BpType kind : {BpType::Mechanic, BpType::CustomSkin}) {
        AtStand(Row([kind](const Types::BpItem& i) { return i.Type == kind; }));
        EXPECT_TRUE(Displayed("ItemScreen")) << Engine::ToString(kind);
        EXPECT_EQ(Panels(), "none") << Engine::ToString(kind);
    }

    AtStand(RowOf(CharacterName::Suk));
    // Sending false closes only the card around the panels. Panels() looks at each panel's own
    // display, which is why it still reports the last one.
    EventEmitter::EmitBpItemRender(false);
    EXPECT_FALSE(Displayed("ItemScreen"));
    EXPECT_EQ(Panels(), "CharacterStats") << "leaving hides the card and leaves its panels";
}

// The wallet covers Chordy's coin price of 12, and that route ignores the counter. If the card
// kept selling the last valid row, the coin tap would therefore go through and fail the test.
TEST_F(LobbyNewTest, ARowOutsideTheTableShowsNoPanelAndSellsNothing) {
    Wallet(5000, 5000, 50);
    ExpectLogError("outside the reward table");
    // A valid stand first, so that a panel is up and the bad index has something to clear.
    AtStand(RowOf(CharacterName::Chordy));
    Game().SetBpIndex(99);
    EventEmitter::EmitBpItemRender(true);
    EXPECT_TRUE(Displayed("ItemScreen"));
    EXPECT_EQ(Panels(), "none");
    Testing::BusRecorder bus(EventEmitter::OnRespawn, EventEmitter::OnBpItemUnlock);
    UI::UIComponent::Show(E("CharacterUnlock"));  // pressed even so
    Tap("CharacterUnlockOilButton");
    Tap("CharacterUnlockCoinsButton");
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{});
    EXPECT_EQ(Game().Coins(), 50);
    EXPECT_EQ(Game().Oil(), 5000);
}

// Runs the oil-and-mind button through every mix of shortage and condition. A refusal must shake
// exactly the failing parts and change nothing; a purchase must pay, unlock, pick the character
// and report it.
TEST_F(LobbyNewTest, OilAndMindShakeWhatIsShortOrTheConditionAndBuyOnlyWhenAllAreMet) {
    struct Case {
        const char* what;
        CharacterName character;
        int oil, mind, counter;
        std::set<std::string> shaken;  // empty: bought
    };
    // Chordy costs 300 oil and 300 mind and needs a counter of 15, so 299 and 14 sit just below
    // the limits and 300 and 15 exactly on them. A short balance shakes twice, in the header and
    // on the card, hence pairs such as "Oil" and "CharacterOil".
    const Case cases[] = {
        {"everything short",
         CharacterName::Chordy,
         299,
         299,
         14,
         {"Oil", "CharacterOil", "Mind", "CharacterMind", "CharacterCondition"}},
        {"enough of both, the condition unmet", CharacterName::Chordy, 300, 300, 14, {"CharacterCondition"}},
        {"oil short", CharacterName::Chordy, 299, 300, 15, {"Oil", "CharacterOil"}},
        {"mind short", CharacterName::Chordy, 300, 299, 15, {"Mind", "CharacterMind"}},
        {"exactly the prices, the condition met", CharacterName::Chordy, 300, 300, 15, {}},
        {"no condition, more than enough", CharacterName::Roro, 1500, 1200, 0, {}},
        {"free, once its condition is met", CharacterName::Ssanik, 0, 0, 30, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share one game state, so ownership and the current character are put back first.
        // Otherwise a purchase in one case would decide the next.
        Game().SetCharactersUnlocked({});
        Game().Character = CharacterName::Rollie;
        Wallet(c.oil, c.mind, 50);
        // Characters without a counter goal, such as Roro, are not in this table, and Find then
        // gives null.
        if (const auto* goal = Attributes::CharactersAttributes::COUNTERS_NEW.Find(c.character)) {
            Core::CountersController::Set(goal->Counter, c.counter);
        }
        Show();
        AtStand(RowOf(c.character));
        // The analytics log keeps growing across the cases. This marker shows a refusal logged
        // nothing, because it is still the last entry afterwards.
        External::LogsController::Current()->LogEvent("mark");
        Testing::BusRecorder bus(EventEmitter::OnRespawn, EventEmitter::OnBpItemUnlock);
        Tap("CharacterUnlockOilButton");
        const std::string name(Engine::ToString(c.character));
        if (c.shaken.empty()) {
            EXPECT_EQ(Game().Oil(), c.oil - Attributes::CharactersAttributes::PRICE_NEW[c.character]);
            EXPECT_EQ(Game().Mind(), c.mind - Attributes::CharactersAttributes::MIND_PRICE_NEW[c.character]);
            EXPECT_TRUE(Owned(c.character));
            EXPECT_EQ(Game().Character, c.character);
            // The respawn comes before the unlock event, and the recorder keeps that order.
            // Listeners to the unlock therefore run when the character has already been changed.
            EXPECT_EQ(bus.Texts(),
                      (std::vector<std::string>{"OnRespawn(" + name + ")", UnlockText(RowOf(c.character))}));
            const auto events = Analytics();
            // An ASSERT rather than an EXPECT, because taking end() - 2 from a shorter list would
            // be undefined behaviour.
            ASSERT_GE(events.size(), 2u);
            EXPECT_EQ(
                std::vector<std::string>(events.end() - 2, events.end()),
                (std::vector<std::string>{"character_unlock(name=" + name + ")", "character_pick(name=" + name + ")"}));
        } else {
            EXPECT_EQ(Shaking(), c.shaken);
            EXPECT_EQ(Game().Oil(), c.oil) << "nothing paid";
            EXPECT_EQ(Game().Mind(), c.mind);
            EXPECT_FALSE(Owned(c.character));
            EXPECT_EQ(Game().Character, CharacterName::Rollie);
            EXPECT_EQ(bus.Texts(), std::vector<std::string>{});
            EXPECT_EQ(Analytics().back(), "mark");
        }
        EXPECT_EQ(Game().Coins(), 50) << "the oil-and-mind route never takes coins";
        // Without this wait the elements still shaking would be counted in the next case.
        Step(40);  // the shake ends
    }
}

// Pigi costs 16 coins, so 15 is refused and 16 leaves exactly 0. The counter is held at 0 to prove
// that this route does not look at it. A shortage also shakes "Plus", the button that leads to the
// store.
TEST_F(LobbyNewTest, CoinsShakeWhenShortAndBuyWhateverTheCondition) {
    Core::CountersController::Set(Counter::FullTvWatch, 0);
    Wallet(0, 0, 15);
    AtStand(RowOf(CharacterName::Pigi));
    Tap("CharacterUnlockCoinsButton");
    EXPECT_EQ(Shaking(), (std::set<std::string>{"CharacterUnlockCoinsCondition", "Coins", "Plus"}));
    EXPECT_EQ(Game().Coins(), 15);
    EXPECT_FALSE(Owned(CharacterName::Pigi));

    Step(40);
    Game().SetCoins(16);
    Testing::BusRecorder bus(EventEmitter::OnRespawn, EventEmitter::OnBpItemUnlock);
    Tap("CharacterUnlockCoinsButton");
    EXPECT_EQ(Game().Coins(), 0);
    EXPECT_TRUE(Owned(CharacterName::Pigi)) << "the coin route does not wait for the condition";
    EXPECT_EQ(Game().Character, CharacterName::Pigi);
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnRespawn(Pigi)", UnlockText(RowOf(CharacterName::Pigi))}));
    // The whole log is compared, so this also proves that the refused tap at 15 coins logged
    // nothing. Coin purchases have their own event name, character_unlock_coins.
    EXPECT_EQ(Analytics(),
              (std::vector<std::string>{"character_unlock_coins(name=Pigi)", "character_pick(name=Pigi)"}));
}

// What the card hides is refused in code too: the coin route of a character without one, the pay
// buttons of an owned character, and the pick of a locked one, whatever row the stand left saved.
TEST_F(LobbyNewTest, NoPressSellsWhatTheCardHidesOrHandsOutALockedCharacter) {
    // Plenty of everything, so that a refusal below can only come from the rule under test and not
    // from a short balance.
    Wallet(5000, 5000, 50);
    AtStand(RowOf(CharacterName::Celestia));
    Testing::BusRecorder bus(EventEmitter::OnRespawn, EventEmitter::OnBpItemUnlock);
    UI::UIComponent::Show(E("CharacterUnlockCoins"));  // pressed even so
    Tap("CharacterUnlockCoinsButton");
    EXPECT_FALSE(Owned(CharacterName::Celestia));

    // Celestia is still locked, so her card does not offer the pick. Both the panel and its button
    // are forced visible for the tap to land.
    UI::UIComponent::Show(E("CharacterStats"));
    UI::UIComponent::Show(E("CharacterPickButton"));
    Tap("CharacterPickButton");
    EXPECT_EQ(Game().Character, CharacterName::Rollie) << "a locked character is never picked";

    // Ownership is stored by character name. Roro is made owned before the stand is entered, and
    // then the hidden unlock panel is forced up to try both pay buttons.
    Game().SetCharactersUnlocked({{"Roro", true}});
    AtStand(RowOf(CharacterName::Roro));
    UI::UIComponent::Show(E("CharacterUnlock"));
    Tap("CharacterUnlockOilButton");
    Tap("CharacterUnlockCoinsButton");
    EXPECT_EQ(Game().Oil(), 5000);
    EXPECT_EQ(Game().Mind(), 5000);
    EXPECT_EQ(Game().Coins(), 50);
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{});
    EXPECT_EQ(Analytics(), std::vector<std::string>{});
}

// The stand answers a purchase by pushing its unlock screen, which hides this one and discards its
// tree while the press is still being handled: nothing of the old tree may be touched after that.
TEST_F(LobbyNewTest, APurchaseSurvivesTheScreenBeingHiddenByTheUnlockItRaises) {
    Wallet(0, 0, 50);
    int unlocks = 0;
    using Self = std::remove_reference_t<decltype(*this)>;
    // A listener that hides the lobby from inside the purchase itself. The local struct needs the
    // Self alias because the class that TEST_F generates has no name to write here.
    struct Hider {
        Self* test;
        int* unlocks;
        void Hide(Types::BpItem) {
            ++*unlocks;
            test->ShowOther();
        }
    } hider{this, &unlocks};
    EventEmitter::OnBpItemUnlock.Add(&hider, &Hider::Hide);
    AtStand(RowOf(CharacterName::Pigi));
    Tap("CharacterUnlockCoinsButton");
    // The first purchase left another screen up, so AtStand shows the lobby again before the skin
    // is bought.
    AtStand(RowOf(Skin::TonyCat));
    Tap("SkinUnlockButton");
    // The hider lives on the stack, so it must leave the static event before the test returns.
    EventEmitter::OnBpItemUnlock.Remove(&hider, &Hider::Hide);
    // Two calls prove the screen really was hidden during both purchases. Without this check the
    // test could pass with the listener never run.
    EXPECT_EQ(unlocks, 2);
    EXPECT_TRUE(Owned(CharacterName::Pigi));
    EXPECT_TRUE(OwnedSkin(Skin::TonyCat));
    EXPECT_EQ(Game().Coins(), 50 - 16 - 7);
}

// One purchase is one save: while its oil is being taken, the device still holds neither the
// payment nor the character, and afterwards it holds both.
TEST_F(LobbyNewTest, AnUnlockReachesTheDeviceInOneSave) {
    Wallet(400, 400, 0);
    Core::CountersController::Set(Counter::Evade, 15);
    AtStand(RowOf(CharacterName::Chordy));
    // Reads the preference file from disk on every oil change, bypassing the game's memory, and
    // notes the oil together with the unlocked characters as one string.
    struct Watch {
        std::filesystem::path file;
        std::vector<std::string> seen;
        void Look() {
            auto disk = Engine::PreferenceStore::OpenReadOnly(file);
            if (!disk.IsOk()) return seen.push_back("unreadable");
            seen.push_back(std::to_string(disk.Value().GetInt("Oil", 0)) + " " +
                           disk.Value().GetString("CharactersUnlocked", ""));
        }
    } watch{StoreFile(), {}};
    // Added after Wallet, so setting up the balance is not recorded. The single entry expected
    // below also means the purchase changes the oil once.
    EventEmitter::OnOilChange.Add(&watch, &Watch::Look);
    Tap("CharacterUnlockOilButton");
    EventEmitter::OnOilChange.Remove(&watch, &Watch::Look);
    EXPECT_EQ(watch.seen, std::vector<std::string>{"400 "}) << "mid-purchase, nothing of it on the device";
    auto disk = Engine::PreferenceStore::OpenReadOnly(StoreFile());
    ASSERT_TRUE(disk.IsOk());
    // 400 less Chordy's price of 300, read from a freshly opened file.
    EXPECT_EQ(disk.Value().GetInt("Oil", 0), 100);
    EXPECT_NE(disk.Value().GetString("CharactersUnlocked", "").find("Chordy"), std::string::npos);
}

// Only the character changes: the skin slot set beforehand must survive the pick. OnStateChange is
// recorded to prove the pick does not leave the lobby.
TEST_F(LobbyNewTest, PickingAnOwnedCharacterReplacesTheLobbyCharacterAndKeepsTheSkin) {
    Game().CurrentSkin = 1;
    AtStand(RowOf(CharacterName::Suk));
    Testing::BusRecorder bus(EventEmitter::OnRespawn, EventEmitter::OnBpItemUnlock, EventEmitter::OnStateChange);
    Tap("CharacterPickButton");
    EXPECT_EQ(Game().Character, CharacterName::Suk);
    EXPECT_EQ(Game().CurrentSkin, 1);
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnRespawn(Suk)"}) << "no unlock, no state";
    EXPECT_EQ(Analytics(), std::vector<std::string>{"character_pick(name=Suk)"});
}

// Tony Cat costs 7 coins, so 6 is one short. The refused skin purchase shakes the balance and the
// price but, unlike a character's coin route, not "Plus".
TEST_F(LobbyNewTest, SkinsAreBoughtWithCoinsOnceTheirConditionIsMetAndWornByTheirOwner) {
    // A skin of a free owner: bought, then worn by its owner in its slot.
    Wallet(0, 0, 6);
    AtStand(RowOf(Skin::TonyCat));
    Testing::BusRecorder bus(EventEmitter::OnRespawn, EventEmitter::OnBpItemUnlock);
    UI::UIComponent::Show(E("SkinPick"));  // pressed even so
    Tap("SkinPickButton");
    // Puts the card back as it was for a locked skin before the unlock button is tried.
    UI::UIComponent::Hide(E("SkinPick"));
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{}) << "a locked skin is not worn";
    Tap("SkinUnlockButton");
    EXPECT_EQ(Shaking(), (std::set<std::string>{"Coins", "SkinUnlockCoinsCondition"}));
    EXPECT_FALSE(OwnedSkin(Skin::TonyCat));
    Step(40);

    Game().SetCoins(7);
    // Another character is made current so that the switch to Rollie, the skin's owner, can be
    // seen. With Rollie already current the check below would prove nothing.
    Game().Character = CharacterName::Suk;
    Tap("SkinUnlockButton");
    EXPECT_EQ(Game().Coins(), 0);
    EXPECT_TRUE(OwnedSkin(Skin::TonyCat));
    EXPECT_EQ(Game().Character, CharacterName::Rollie);
    EXPECT_EQ(Game().CurrentSkin, 2);
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnRespawn(Rollie)", UnlockText(RowOf(Skin::TonyCat))}));
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"skin_unlock(name=TonyCat)", "character_pick(name=Rollie)"}));

    // Owned now: buying again does nothing, wearing it picks it.
    Tap("SkinUnlockButton");
    // Character and slot are moved away from what the purchase set, so the pick has to restore
    // both: Rollie and slot 2.
    Game().Character = CharacterName::Suk;
    Game().CurrentSkin = 0;
    // Entering the stand again redraws the card, which now offers the pick in place of the unlock.
    AtStand(RowOf(Skin::TonyCat));
    EXPECT_TRUE(Displayed("SkinPick"));
    EXPECT_FALSE(Displayed("SkinUnlock"));
    Tap("SkinPickButton");
    EXPECT_EQ(Game().Character, CharacterName::Rollie);
    EXPECT_EQ(Game().CurrentSkin, 2);
    EXPECT_EQ(Game().Coins(), 0);
}

TEST_F(LobbyNewTest, ASkinWithAnUnmetConditionOrALockedOwnerIsNotWornOnAnyone) {
    // Exactly the price of 14, so the unmet counter is the only reason left to refuse, and it
    // alone shakes.
    Wallet(0, 0, 14);
    Core::CountersController::Set(Counter::BallLevelComplete, 0);
    AtStand(RowOf(Skin::GlitterBallie));
    EXPECT_TRUE(Displayed("SkinUnlockCondition"));
    EXPECT_EQ(Text("SkinUnlockConditionLabel"),
              Core::CountersController::GetString(Counter::BallLevelComplete, true, 1));
    Tap("SkinUnlockButton");
    EXPECT_EQ(Shaking(), std::set<std::string>{"SkinUnlockCondition"});
    EXPECT_EQ(Game().Coins(), 14);
    Step(40);

    // Bought once the condition is met; Ballie is still locked, so the lobby character stays.
    Core::CountersController::Set(Counter::BallLevelComplete, 1);
    Testing::BusRecorder bus(EventEmitter::OnRespawn, EventEmitter::OnBpItemUnlock);
    Tap("SkinUnlockButton");
    EXPECT_TRUE(OwnedSkin(Skin::GlitterBallie));
    EXPECT_EQ(Game().Coins(), 0);
    EXPECT_EQ(Game().Character, CharacterName::Rollie);
    // Only the unlock is sent. There is no respawn, because the owner cannot be played yet and
    // nobody puts the skin on.
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{UnlockText(RowOf(Skin::GlitterBallie))});
    AtStand(RowOf(Skin::GlitterBallie));
    Tap("SkinPickButton");
    EXPECT_EQ(Game().Character, CharacterName::Rollie);
}

TEST_F(LobbyNewTest, TheWaterMarkFollowsThePollAndTheDashFlashesForTheControlledCharacterOnly) {
    Show();
    EXPECT_FALSE(Displayed("Water"));
    Game().PlayerInWater = true;
    // Two steps of 0.2 seconds are still too early, and the third, at 0.6 in total, brings the
    // mark up. The water state is polled at intervals, not read on each frame.
    Step(2, 0.2);
    EXPECT_FALSE(Displayed("Water")) << "not before the next poll";
    Step(1, 0.2);
    EXPECT_TRUE(Displayed("Water"));

    // An id that is not the controlled character's, so the flash must ignore it.
    EventEmitter::EmitDashEffect(Controlled()->GetInstanceID() + 1);
    EXPECT_FALSE(Displayed("DashEffect"));
    EventEmitter::EmitDashEffect(Controlled()->GetInstanceID());
    EXPECT_TRUE(Displayed("DashEffect"));
    // The flash starts with the "from" class and loses it on the next step, which sets the
    // transition going. Six more steps of 0.05 seconds, 0.3 in all, are enough for it to be gone.
    EXPECT_TRUE(HasClass("DashEffect", "from"));
    Step(1);
    EXPECT_FALSE(HasClass("DashEffect", "from"));
    Step(6, 0.05);
    EXPECT_FALSE(Displayed("DashEffect"));
}

// The events are sent while another screen is up. If the hidden lobby still listened, the button
// or the card would be visible when it is shown again.
TEST_F(LobbyNewTest, HidingLeavesNothingOnTheBus) {
    Show();
    ShowOther();
    EventEmitter::EmitReach(true);
    Game().SetBpIndex(RowOf(CharacterName::Suk));
    EventEmitter::EmitBpItemRender(true);
    Show();
    EXPECT_FALSE(Displayed("Interact"));
    EXPECT_FALSE(Displayed("ItemScreen"));
}

// Every button in the safe area and not covered, and no text off its box, with each panel of the
// card up, on the windows phones and tablets give.
TEST_F(LobbyNewTest, EveryButtonIsInTheSafeAreaUncoveredAndNoTextRunsOffItsBox) {
    // Five-digit balances and an experience label of 1999/2000 make the header texts long, which
    // is where they would run off their boxes.
    Wallet(99999, 99999, 99999);
    Game().SetExp(7999);
    Core::CountersController::Set(Counter::MaxFloorFinished, 0);
    // Pigi is the character whose Fly button is displayed, so "Fly" can be among the buttons
    // checked on every window.
    Game().Character = CharacterName::Pigi;
    Build();
    for (const Testing::ScreenSize& size : Testing::SCREEN_SIZES) {
        SCOPED_TRACE(size.what);
        Testing::UseScreenSize(size);
        // The rows cover different card contents: the stats of an owned character, a skin without
        // a condition and a skin with one, since the extra condition line changes the layout.
        for (int row : {RowOf(CharacterName::Suk), RowOf(CharacterName::Razzy), RowOf(Skin::ElephantGeorge),
                        RowOf(Skin::GlitterBallie)}) {
            SCOPED_TRACE(row);
            // Hiding the lobby first makes AtStand show it afresh for this window size and row,
            // with nothing left from the previous round.
            ShowOther();
            AtStand(row);
            EventEmitter::EmitReach(true);
            // Forced visible rather than waiting for the water poll, so that its place is checked
            // as well.
            UI::UIComponent::Show(E("Water"));
            EXPECT_EQ(Testing::TextRunningOff(*screen), "");
            std::vector<const char*> buttons = {"Plus", "Settings", "Fly", "Interact"};
            for (const char* name : {"CharacterPickButton", "CharacterUnlockOilButton", "CharacterUnlockCoinsButton",
                                     "SkinUnlockButton", "SkinPickButton"}) {
                // The card's buttons depend on the row, so only those really in view are added to
                // the ones expected on every card.
                if (InView(name)) buttons.push_back(name);
            }
            EXPECT_EQ(Testing::OutsideTheSafeArea(*screen, {"Wallet", "Pass", "ItemScreen", "Water"}), "");
            for (const char* name : buttons) {
                if (!InView(name)) continue;
                EXPECT_EQ(Misplaced(name, SafeBox()), "") << name;
            }
        }
    }
}
