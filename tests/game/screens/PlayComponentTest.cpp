// The in-run display on the scene's own copy of the screen and its authored document: what shows
// for each character, the specials, the items and a downed player, the modifiers, the labels, the
// polls and their periods (freeze indicator, Roro's time, the players online), the pop-ups and
// flashes with their timings, the buttons and the events they raise, the companion anchor, the
// variant's jiggling Interact, and that hiding leaves nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/ui/Picture.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "tests/game/screens/PlayScreenSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Types::CharacterName;
using Types::Items;

namespace {

// gtest makes a fresh fixture for each test, so the first Show() builds the screens and later ones
// render that same copy again. State written to Game() before Show() is what the showing starts
// from; a change made afterwards reaches the display through an event or a poll.
class PlayComponentTest : public Testing::PlayScreenFixture {
protected:
    // The picture on an element's background: "Run", "Walk", "Oil", "Mind", "none" or "other".
    std::string Picture(std::string_view name) {
        // Resolved styles are read right after a layout, so a picture swapped by the event just
        // raised is already in them.
        Panel().Layout();
        const Engine::UI::PictureRef& shown = E(name)->resolvedStyle().backgroundImage;
        // The empty check comes before the comparisons, so an element without a picture reads as
        // "none" even if one of the screen's own picture fields were empty too.
        if (!shown) return "none";
        if (shown == play->Run) return "Run";
        if (shown == play->Walk) return "Walk";
        if (shown == play->Oil) return "Oil";
        if (shown == play->Mind) return "Mind";
        return "other";
    }
    // Runs frames of a tenth of a second until `seconds` have passed.
    static void Seconds(double seconds) {
        // Adding a half rounds to the nearest whole frame, so a product a hair under a whole
        // number loses no frame: 0.9 gives 9.5, cut to 9 frames. Tests that need finer steps, such
        // as 0.05 or 0.25, call Step directly.
        const int steps = static_cast<int>(seconds * 10 + 0.5);
        Step(steps, 0.1);
    }
};

}  // namespace

TEST_F(PlayComponentTest, RunAndFlyButtonsFollowTheCharacter) {
    struct Case {
        CharacterName character;
        bool run, fly;
    };
    // One screen serves all four cases, so each showing must also undo the last: Pigi's Fly has to
    // be gone again when Ssanik, who has neither button, is shown.
    for (Case c : {Case{CharacterName::Pigi, false, true}, Case{CharacterName::Ssanik, false, false},
                   Case{CharacterName::Rollie, true, false}, Case{CharacterName::Celestia, true, false}}) {
        SCOPED_TRACE(Engine::ToString(c.character));
        Game().Character = c.character;
        Show();
        EXPECT_EQ(Displayed("Run"), c.run);
        EXPECT_EQ(Displayed("Fly"), c.fly);
    }
}

TEST_F(PlayComponentTest, RunActsOnThePressItselfAndSwapsItsPicture) {
    Show();
    EXPECT_EQ(Picture("Run"), "Run") << "walking shows the picture that starts running";
    // Recording the jump as well as the toggle lets the exact comparison below catch a Run press
    // that also raises OnJump.
    Testing::BusRecorder bus(EventEmitter::OnToggleRun, EventEmitter::OnJump);
    Press("Run");
    EXPECT_TRUE(Game().IsRunning);
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnToggleRun()"})) << "on the press, before any release";
    EXPECT_EQ(Picture("Run"), "Walk");
    Release("Run");
    EXPECT_EQ(bus.Texts().size(), 1u) << "the release does nothing more";

    // Shown again (after the machine overlay, say), the button is bound once, and starts from the
    // current pace.
    ShowOther();
    Show();
    EXPECT_EQ(Picture("Run"), "Walk");
    bus.Clear();
    // A handler left over from the first showing would toggle twice here: IsRunning would go from
    // true to false and back to true, and the recorder would hold two events. Finger 8 makes this
    // a different touch from the one already released.
    Press("Run", 8);
    EXPECT_FALSE(Game().IsRunning);
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnToggleRun()"}));
    EXPECT_EQ(Picture("Run"), "Run");

    Game().Character = CharacterName::Pigi;
    Show();
    bus.Clear();
    // There is no release in this part, so the jump, like the run toggle, has to come from the
    // press.
    Press("Fly", 9);
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnJump()"}));
}

TEST_F(PlayComponentTest, SpecialButtonsFollowTheirCharactersReadiness) {
    struct Case {
        const char* what;
        CharacterName character;
        float delay;
        bool hasSave, snapAvailable;
        std::vector<std::string> shown;
    };
    // Ready means a delay of zero or less: Razzy's -1 shows Berry, while half a second left still
    // hides Chord. The last row turns on the save and snap flags for Rollie, who must show
    // nothing, since those flags count just for the characters they belong to.
    const Case cases[] = {
        {"Chordy ready", CharacterName::Chordy, 0, false, false, {"Chord"}},
        {"Chordy waiting", CharacterName::Chordy, 0.5f, false, false, {}},
        {"Razzy ready", CharacterName::Razzy, -1, false, false, {"Berry"}},
        {"Razzy waiting", CharacterName::Razzy, 3, false, false, {}},
        {"Celestia ready without a save", CharacterName::Celestia, 0, false, false, {"Save"}},
        {"Celestia ready with a save", CharacterName::Celestia, 0, true, false, {"Load"}},
        {"Celestia waiting", CharacterName::Celestia, 2, true, false, {}},
        {"Snappy's snap available", CharacterName::Snappy, 0, false, true, {"Snap"}},
        {"Snappy's snap used", CharacterName::Snappy, 0, false, false, {}},
        {"a character without a special", CharacterName::Rollie, 0, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game().Character = c.character;
        // The same delay goes into all three fields, so what separates the Chordy, Razzy and
        // Celestia rows is the character and the save flag, not which field was filled.
        Game().ChordySpecialDelay = Game().RazzySpecialDelay = Game().CelestiaSpecialDelay = c.delay;
        Game().CelestiaHasSave = c.hasSave;
        Game().IsSnapAvailable = c.snapAvailable;
        Show();
        // Gathering the displayed names in a fixed order and comparing the whole list reports an
        // extra button as well as a missing one; Celestia showing both Save and Load would fail.
        std::vector<std::string> shown;
        for (const char* name : {"Chord", "Berry", "Save", "Load", "Snap"}) {
            if (Displayed(name)) shown.push_back(name);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(PlayComponentTest, SpecialButtonFollowsItsEventsOnly) {
    Game().Character = CharacterName::Chordy;
    Game().ChordySpecialDelay = 4;
    Show();
    // The delay is now ready, but no event says so. The second that follows covers ten frames,
    // twice the half-second period of the slower polls, and Chord must stay hidden through it.
    Game().ChordySpecialDelay = 0;
    Seconds(1);
    EXPECT_FALSE(Displayed("Chord")) << "the delay counts down elsewhere; the screen does not poll it";
    EventEmitter::EmitSpecialAvailableSet();
    EXPECT_TRUE(Displayed("Chord"));
    Game().ChordySpecialDelay = 10;
    // A new floor re-reads readiness too, and works in the other direction: with 10 seconds to
    // wait, the button shown a moment ago goes away.
    EventEmitter::EmitFloorChanged();
    EXPECT_FALSE(Displayed("Chord"));

    Testing::BusRecorder bus(EventEmitter::OnSpecial);
    Game().ChordySpecialDelay = 0;
    // The tap needs a button that is on screen, so Chord is brought back by its event before it is
    // pressed.
    EventEmitter::EmitSpecialAvailableSet();
    Tap("Chord");
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnSpecial()"}));
}

TEST_F(PlayComponentTest, ItemButtonsShowWhatIsHeldUnlessDowned) {
    // Beans and Banana are held, HorseMilk is explicitly zero and Alarm is left untouched; the
    // last two must both stay hidden.
    Game().ItemsCount[Items::Beans] = 2;
    Game().ItemsCount[Items::HorseMilk] = 0;
    Game().ItemsCount[Items::Banana] = 1;
    Show();
    EXPECT_TRUE(Displayed("Beans"));
    EXPECT_EQ(Text("BeansCount"), "2");
    EXPECT_FALSE(Displayed("HorseMilk"));
    EXPECT_FALSE(Displayed("Alarm"));
    EXPECT_TRUE(Displayed("Banana"));

    // The counts stay at 2 and 1 here, so Beans and Banana are hidden by the downed flag alone.
    Game().IsDowned = true;
    EventEmitter::EmitDownedUpdate();
    for (const char* item : {"Beans", "HorseMilk", "Alarm", "Banana"}) EXPECT_FALSE(Displayed(item)) << item;

    Game().IsDowned = false;
    Game().ItemsCount[Items::Beans] = 5;
    Game().ItemsCount[Items::Banana] = 0;
    // No second downed event is raised after the flag is cleared. The items event has to bring the
    // buttons back by itself, so its refresh sets visibility along with the counts.
    EventEmitter::EmitItemsUpdate();
    EXPECT_TRUE(Displayed("Beans"));
    EXPECT_EQ(Text("BeansCount"), "5");
    EXPECT_FALSE(Displayed("Banana"));
    EXPECT_EQ(Text("BananaCount"), "1") << "a hidden button's count is left as it was";
}

TEST_F(PlayComponentTest, ItemButtonUsesTheItemForTheControlledCharacter) {
    Game().ItemsCount[Items::Alarm] = 1;
    Show();
    Testing::BusRecorder bus(EventEmitter::OnItemUse);
    // Controlled() has not been called yet, so there is no registered character and the tap must
    // raise nothing.
    Tap("Alarm");
    EXPECT_TRUE(bus.Texts().empty()) << "nobody to use it for";

    // The first call creates the registry and registers the player; later calls in the same test
    // return that same object.
    Engine::GameObject* player = Controlled();
    // The item's owner spends it while the event is raised; the button follows at once.
    EventEmitter::OnItemUse.Add(Engine::ListenerId::Keyed(nullptr, 1),
                                [](Items item, Engine::GameObject*) { --Game().ItemsCount[item]; });
    // The listener takes the count from 1 to 0 during the tap and no items event follows. The
    // button can hide only if its own handler reads the count again after raising OnItemUse;
    // reading it beforehand would leave Alarm displayed.
    Tap("Alarm");
    // The key given to Add is what identifies the lambda for removal. Left attached, it would go
    // on lowering counts on each later use of an item.
    EventEmitter::OnItemUse.Remove(Engine::ListenerId::Keyed(nullptr, 1));
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnItemUse(Alarm, " + player->name() + ")"}));
    EXPECT_FALSE(Displayed("Alarm"));
}

TEST_F(PlayComponentTest, ModifierBlocksShowOnePlusPerLevel) {
    // The label's length is the level: 2 is written as "++" and, further down, 3 as "+++". Level 0
    // hides the block instead of showing an empty label.
    Game().SpeedMod = 2;
    Game().TechMod = 0;
    Show();
    EXPECT_TRUE(Displayed("SpeedMod"));
    EXPECT_EQ(Text("SpeedModLabel"), "++");
    EXPECT_FALSE(Displayed("TechMod"));

    Game().SpeedMod = 0;
    Game().TechMod = 3;
    EventEmitter::EmitModsUpdate();
    EXPECT_FALSE(Displayed("SpeedMod"));
    EXPECT_EQ(Text("SpeedModLabel"), "++") << "a modifier back at 0 leaves its label";
    EXPECT_TRUE(Displayed("TechMod"));
    EXPECT_EQ(Text("TechModLabel"), "+++");
}

TEST_F(PlayComponentTest, LabelsFillWhenShownAndFollowTheirEvents) {
    // These values are set before Show() and no event is raised, so the first group of checks
    // covers the filling done by the showing itself.
    Game().FinishedMachines = 2;
    Game().TotalMachines = 5;
    Game().Hearts = 2;
    Game().UnsafeOil = 140;
    Show();
    EXPECT_EQ(Text("MachinesLabel"), "2/5");
    EXPECT_EQ(Text("HeartsLabel"), "2");
    EXPECT_EQ(Text("OilLabel"), "140");
    EXPECT_EQ(Text("Version"), std::string(Engine::Application::Version()));

    Game().FinishedMachines = 3;
    Game().Hearts = 1;
    Game().UnsafeOil = 90;
    EventEmitter::EmitMachineCountSet();
    EventEmitter::EmitHeartsUpdate();
    EventEmitter::EmitOilChange();
    EXPECT_EQ(Text("MachinesLabel"), "3/5");
    EXPECT_EQ(Text("HeartsLabel"), "1");
    EXPECT_EQ(Text("OilLabel"), "90");
}

TEST_F(PlayComponentTest, StatusPollFollowsStaminaAndMarksEveryTenthOfASecond) {
    Game().Stamina = 40;
    Game().EyeCount = 1;
    Show();
    // This reads the inline style, which is what the screen wrote, and not the resolved width. It
    // is a function so that each check sees the current value.
    const auto staminaWidth = [this] { return E("Stamina")->style().width.value(); };
    EXPECT_EQ(staminaWidth(), Engine::UI::Length::Percent(40)) << "the first poll runs at once";
    EXPECT_TRUE(Displayed("Fade"));
    EXPECT_FALSE(Displayed("Boost"));

    Game().Stamina = 75;
    Game().EyeCount = 0;
    Game().HorseMilkActive = 1;
    Game().SlowDebuffActive = 2;
    // Two frames of 0.05 s straddle the period: after the first, 0.05 s have passed and the old
    // 40% must remain; the second completes 0.1 s and brings 75%.
    Step(1, 0.05);
    EXPECT_EQ(staminaWidth(), Engine::UI::Length::Percent(40)) << "not before the period";
    Step(1, 0.05);
    EXPECT_EQ(staminaWidth(), Engine::UI::Length::Percent(75));
    EXPECT_FALSE(Displayed("Fade"));
    EXPECT_TRUE(Displayed("Boost"));
    EXPECT_TRUE(Displayed("Slow"));

    // A tenth of a second has already passed since Show(). Adding 0.3 makes 0.4, still short of
    // the half second, and 0.2 more makes 0.6, just past it.
    Game().PlayerInWater = true;
    Seconds(0.3);
    EXPECT_FALSE(Displayed("Water"));
    Seconds(0.2);
    EXPECT_TRUE(Displayed("Water")) << "the water mark is polled every half second";
}

TEST_F(PlayComponentTest, FreezeIndicatorGrowsTowardsTheNextFreeze) {
    struct Case {
        float freezeTime;
        float height;
    };
    Game().BlizzardActive = true;
    // The height is the elapsed share of a 15-second wait, times 100: with 3.75 s left, (15 -
    // 3.75) / 15 is 0.75, giving 75. Each Show() polls at once, so no frames are needed between
    // the cases.
    for (Case c : {Case{15, 0}, Case{3.75f, 75}, Case{0, 100}}) {
        SCOPED_TRACE(c.freezeTime);
        Game().FreezeTime = c.freezeTime;
        Show();
        EXPECT_TRUE(Displayed("Freeze"));
        EXPECT_TRUE(Displayed("FreezeEffect"));
        EXPECT_EQ(E("FreezeIndicator")->style().height.value(), Engine::UI::Length::Px(c.height))
            << "written in pixels";
    }
    // The last case wrote a height of 100 px. Finding none set after this showing means that the
    // earlier inline value was dropped, not merely left unchanged.
    Game().BlizzardActive = false;
    Show();
    EXPECT_FALSE(Displayed("Freeze"));
    EXPECT_FALSE(Displayed("FreezeEffect"));
    EXPECT_FALSE(E("FreezeIndicator")->style().height.IsSet()) << "out of play the bar is not written";
}

TEST_F(PlayComponentTest, RoroShowsTheTimeLeftInsteadOfHearts) {
    Game().Character = CharacterName::Roro;
    struct Case {
        float seconds;
        const char* shown;
    };
    // Fractions are cut, not rounded: 75.9 s is one minute and 15.9 s, shown as "01:15", and 9.99
    // s gives "00:09". That last case also leaves the text which the polling check below starts
    // from.
    for (Case c : {Case{75.9f, "01:15"}, Case{0, "00:00"}, Case{180, "03:00"}, Case{9.99f, "00:09"}}) {
        Game().RoroTime = c.seconds;
        Show();
        EXPECT_EQ(Text("RoroTimeLabel"), c.shown) << c.seconds;
    }
    EXPECT_FALSE(Displayed("Hearts"));
    EXPECT_TRUE(Displayed("RoroTime"));

    Game().RoroTime = 130;
    // Nine frames stay short of the one-second period, so the label keeps "00:09" although
    // RoroTime is already 130. The tenth frame brings 2 x 60 + 10, "02:10".
    Seconds(0.9);
    EXPECT_EQ(Text("RoroTimeLabel"), "00:09");
    Seconds(0.1);
    EXPECT_EQ(Text("RoroTimeLabel"), "02:10") << "polled every second";

    Game().Character = CharacterName::Rollie;
    Show();
    EXPECT_TRUE(Displayed("Hearts"));
    EXPECT_FALSE(Displayed("RoroTime"));
}

TEST_F(PlayComponentTest, OnlineCopyCountsThePlayersPresent) {
    // The registry and its first two characters exist before the screen is shown, so the label can
    // be right without a frame being run.
    Engine::GameObject* registry = Engine::GameObject::Create("CharactersRegistry");
    auto* characters = registry->AddComponent<Registries::CharactersRegistry>();
    characters->Characters.emplace_back(Engine::GameObject::Create("Me"));
    characters->Characters.emplace_back(Engine::GameObject::Create("Friend"));
    // The online choice matters on the first Show() of a test, because that is the call that
    // builds the screens; later calls ignore the argument.
    Show(true);
    EXPECT_TRUE(Displayed("Players"));
    EXPECT_EQ(Text("PlayersLabel"), "2/3");
    // Nothing is raised for the newcomer, so the count has to come from the half-second poll. The
    // 3 after the slash is the full number of places, already there with two players present.
    characters->Characters.emplace_back(Engine::GameObject::Create("Another"));
    Seconds(0.5);
    EXPECT_EQ(Text("PlayersLabel"), "3/3");
}

TEST_F(PlayComponentTest, MainCopyHasNoPlayersCount) {
    Show();
    EXPECT_FALSE(Displayed("Players"));
    EXPECT_FALSE(play->PlayersEnabled);
}

TEST_F(PlayComponentTest, PopupsRiseAndComeDownOnTime) {
    Show();
    EventEmitter::EmitPickup(Types::Pickup::Mind, 12);
    EXPECT_EQ(Text("PickupLabel"), "+12");
    EXPECT_EQ(Picture("PickupIcon"), "Mind");
    EXPECT_TRUE(HasClass("Pickup", "active"));
    Seconds(0.5);
    // This comes 0.5 s after the first pickup. It replaces the text and the icon but does not
    // extend the stay, so the pop-up still comes down at 1.0 s.
    EventEmitter::EmitPickup(Types::Pickup::Oil, 30);
    EXPECT_EQ(Text("PickupLabel"), "+30");
    EXPECT_EQ(Picture("PickupIcon"), "Oil");
    Seconds(0.5);
    EXPECT_FALSE(HasClass("Pickup", "active")) << "a second pickup comes down at the first one's time";
    Seconds(0.5);
    // The third pickup comes at 1.5 s, with the pop-up down, so it starts a full second of its
    // own: still up after 0.9 s, down after 1.0 s.
    EventEmitter::EmitPickup(Types::Pickup::Oil, 5);
    Seconds(0.9);
    EXPECT_TRUE(HasClass("Pickup", "active"));
    Seconds(0.1);
    EXPECT_FALSE(HasClass("Pickup", "active"));

    // The three pop-ups are raised in the same frame and must each run their own two seconds, up
    // at 1.9 s and down at 2.0 s, without one ending another.
    EventEmitter::EmitCounterShow(Types::Counter::AGrade);
    EventEmitter::EmitDailyCounterShow();
    EventEmitter::EmitRabubaUnlocked();
    EXPECT_EQ(Text("CounterLabel"), Core::CountersController::GetString(Types::Counter::AGrade, false, 0));
    Seconds(1.9);
    for (const char* popup : {"Counter", "DailyCounter", "RabubaUnlock"})
        EXPECT_TRUE(HasClass(popup, "active")) << popup;
    Seconds(0.1);
    for (const char* popup : {"Counter", "DailyCounter", "RabubaUnlock"})
        EXPECT_FALSE(HasClass(popup, "active")) << popup;

    // The announcement is shown through its display, not the "active" class, and lasts three
    // seconds. Its text is the room's display name, which differs from the enumerator: Aqua reads
    // "Aquarium".
    EventEmitter::EmitAnnounceRoom(Types::Rooms::Aqua);
    EXPECT_TRUE(Displayed("RoomAnnouncement"));
    EXPECT_EQ(Text("RoomAnnouncement"), "Aquarium");
    Seconds(2.9);
    EXPECT_TRUE(Displayed("RoomAnnouncement"));
    Seconds(0.1);
    EXPECT_FALSE(Displayed("RoomAnnouncement"));
}

TEST_F(PlayComponentTest, ItemAndDebuffFlashesLastHalfASecond) {
    Show();
    EventEmitter::EmitItemEffect(Items::Beans);
    EventEmitter::EmitItemEffect(Items::HorseMilk);
    EventEmitter::EmitDebuffEffect(Types::Debuff::Slow);
    // Alarm and Banana are raised last, and the three flashes started before them must still be
    // showing afterwards.
    EventEmitter::EmitItemEffect(Items::Alarm);
    EventEmitter::EmitItemEffect(Items::Banana);
    for (const char* flash : {"BeansEffect", "HorseMilkEffect", "SlowEffect"}) EXPECT_TRUE(Displayed(flash)) << flash;
    Seconds(0.4);
    EXPECT_TRUE(Displayed("BeansEffect"));
    Seconds(0.1);
    for (const char* flash : {"BeansEffect", "HorseMilkEffect", "SlowEffect"}) EXPECT_FALSE(Displayed(flash)) << flash;
}

TEST_F(PlayComponentTest, PausedGameHoldsPopupsAndPolls) {
    Show();
    EventEmitter::EmitPickup(Types::Pickup::Oil, 1);
    // With a time scale of zero the thirty frames below still run but add no game time, so neither
    // the pop-up's end nor the stamina poll comes due.
    Engine::Time::SetTimeScale(0);
    Game().Stamina = 10;
    Seconds(3);
    EXPECT_TRUE(HasClass("Pickup", "active"));
    // The 100% comes from the poll made by Show(); the 10 written while paused must not appear.
    EXPECT_EQ(E("Stamina")->style().width.value(), Engine::UI::Length::Percent(100));
    Engine::Time::SetTimeScale(1);
    // The pickup was raised just before the pause, so its whole second is still to run once time
    // moves again.
    Seconds(1);
    EXPECT_FALSE(HasClass("Pickup", "active"));
}

TEST_F(PlayComponentTest, HidingCancelsPendingEndsAndTheNextShowingStartsAuthored) {
    Show();
    EventEmitter::EmitCounterShow(Types::Counter::Evade);
    EventEmitter::EmitReach(true);
    EventEmitter::EmitAnnounceRoom(Types::Rooms::Farm);
    // After one second both ends are still pending: the counter's at two seconds and the room
    // announcement's at three.
    Seconds(1);
    ShowOther();
    // HasListeners looks at the whole event, not just this screen's handler, so these checks also
    // rely on nothing else in the test listening to the three events.
    EXPECT_FALSE(EventEmitter::OnReach.HasListeners());
    EXPECT_FALSE(EventEmitter::OnCounterShow.HasListeners());
    EXPECT_FALSE(EventEmitter::OnDashEffect.HasListeners());
    Seconds(3);  // the removal of "active" would have come here
    // The three seconds spent hidden carry the clock past both pending ends. What shows now
    // depends on the hiding having reset the elements, and the earlier reach must not be
    // remembered.
    Show();
    EXPECT_FALSE(HasClass("Counter", "active"));
    EXPECT_FALSE(Displayed("Interact")) << "Interact stays as authored until the next reach";
    EXPECT_FALSE(Displayed("RoomAnnouncement"));
}

TEST_F(PlayComponentTest, InteractFollowsReachAndActsForTheControlledCharacter) {
    Show();
    EXPECT_FALSE(Displayed("Interact"));
    EventEmitter::EmitReach(true);
    EXPECT_TRUE(Displayed("Interact"));

    // Recording the four events together checks their order as well as their presence, and shows
    // that Interact raises neither Celestia event.
    Testing::BusRecorder bus(EventEmitter::OnInteract, EventEmitter::OnInteractWithId, EventEmitter::OnCelestiaSave,
                             EventEmitter::OnCelestiaLoad);
    Tap("Interact");
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnInteract()"})) << "no character: the plain event only";

    const int id = Controlled()->GetInstanceID();
    bus.Clear();
    // With a character registered the plain event still comes first, followed by the one carrying
    // that character's id.
    Tap("Interact");
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnInteract()", "OnInteractWithId(" + std::to_string(id) + ")"}));

    EventEmitter::EmitReach(false);
    EXPECT_FALSE(Displayed("Interact"));

    Game().Character = CharacterName::Celestia;
    Game().CelestiaSpecialDelay = 0;
    Show();
    bus.Clear();
    Tap("Save");
    // The test plays the part of the save's owner: it sets the flag and raises the event that
    // makes Load replace Save. The delay stays at 0, so the special is still ready for the second
    // tap.
    Game().CelestiaHasSave = true;
    EventEmitter::EmitSpecialAvailableSet();
    Tap("Load");
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnCelestiaSave(" + std::to_string(id) + ")",
                                                     "OnCelestiaLoad(" + std::to_string(id) + ")"}));
}

TEST_F(PlayComponentTest, HitShakesTheHeartsAndFlashesAndATheftShakesTheOil) {
    Show();
    EventEmitter::EmitAttackEffect();
    EXPECT_TRUE(HasClass("Hearts", "shake"));
    EXPECT_TRUE(Displayed("Attack"));
    // No frame has run since the hit, so the flash still wears its entrance class.
    EXPECT_TRUE(HasClass("Attack", "from"));
    EventEmitter::EmitOilAttack();
    EXPECT_TRUE(HasClass("Oil", "shake"));
    // One second is enough for both shakes and the flash to end, each without a further event.
    Seconds(1);
    EXPECT_FALSE(HasClass("Hearts", "shake"));
    EXPECT_FALSE(HasClass("Oil", "shake"));
    EXPECT_FALSE(Displayed("Attack"));
}

TEST_F(PlayComponentTest, DashFlashesOnlyForTheControlledCharacter) {
    Show();
    EventEmitter::EmitDashEffect(12345);
    EXPECT_FALSE(Displayed("DashEffect")) << "with no controlled character, no dash is ours";

    const int id = Controlled()->GetInstanceID();
    // The id differs by one from the controlled character's, so the screen has to compare ids and
    // not merely check that someone is controlled.
    EventEmitter::EmitDashEffect(id + 1);
    EXPECT_FALSE(Displayed("DashEffect")) << "another player's dash";

    EventEmitter::EmitDashEffect(id);
    EXPECT_TRUE(Displayed("DashEffect"));
    EXPECT_TRUE(HasClass("DashEffect", "from"));
    Step(1, 0.05);
    EXPECT_FALSE(HasClass("DashEffect", "from")) << "the frame that drew it drops the entrance look";
    EXPECT_TRUE(Displayed("DashEffect"));
    // Four frames of 0.05 s make the 0.2 s, counted from the frame that dropped "from", so the
    // flash is gone 0.25 s after the event.
    Step(4, 0.05);
    EXPECT_FALSE(Displayed("DashEffect")) << "hidden 0.2 s after";
}

TEST_F(PlayComponentTest, CompanionAnchorIsRaisedAsFractionsOfTheScreenAfterLayout) {
    struct Case {
        int width, height;
        float x, y;
    };
    // The anchor is authored 30 units from the left edge and 256 from the top of the 720 x 1280
    // design, which a taller screen lengthens and a wider one widens.
    for (Case c : {Case{1080, 1920, 30.0f / 720, 256.0f / 1280}, Case{1080, 2340, 30.0f / 720, 256.0f / 1560},
                   Case{1200, 1920, 30.0f / 800, 256.0f / 1280}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The size is set before the showing so that the layout uses it. Each case scales at 1.5
        // pixels per unit, giving panels of 720 x 1280, 720 x 1560 and 800 x 1280; the anchor
        // keeps its 30 and 256 units, so just the fraction along the stretched side changes.
        Engine::Input::SetScreenSize(c.width, c.height);
        std::vector<Engine::Vector2> raised;
        // The listener is attached before Show(), so a point raised too early would be caught by
        // the check that follows.
        EventEmitter::OnRabubuSpawnPoint.Add(Engine::ListenerId::Keyed(nullptr, 2),
                                             [&raised](Engine::Vector2 point) { raised.push_back(point); });
        Show();
        EXPECT_TRUE(raised.empty()) << "not before the frame has laid the screen out";
        Step(1);
        // The lambda refers to this round's local vector, so it must be detached before the round
        // ends. It is also done ahead of the ASSERT, which leaves the test at once on failure.
        EventEmitter::OnRabubuSpawnPoint.Remove(Engine::ListenerId::Keyed(nullptr, 2));
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_NEAR(raised[0].x, c.x, 1e-4);
        EXPECT_NEAR(raised[0].y, c.y, 1e-4);
    }
}

TEST_F(PlayComponentTest, VariantFortyFourJigglesInteractFromTheStart) {
    struct Case {
        int var;
        bool shiver;
    };
    // 44 comes first, so the 43 round also checks that showing the screen again takes the class
    // away.
    for (Case c : {Case{44, true}, Case{43, false}}) {
        Game().SetVar(c.var);
        Show();
        EXPECT_EQ(HasClass("Interact", "shiver"), c.shiver) << c.var;
    }
    // The last showing was with 43, so this frame must write no translation. Interact is not
    // displayed in this test, as no reach is raised; the checks look at the inline style and need
    // no visible button.
    Step(1, 0.25);
    EXPECT_FALSE(E("Interact")->style().translate.IsSet()) << "without the class it stays put";
    Game().SetVar(44);
    Show();
    Step(1, 0.25);
    EXPECT_TRUE(E("Interact")->style().translate.IsSet()) << "the screen's shiver moves it";
}

TEST_F(PlayComponentTest, AuthoredDocumentHidesWhatEventsShow) {
    Show();
    for (const char* name :
         {"Interact",     "Chord",           "Berry",        "Snap",     "Save",    "Load",
          "Beans",        "HorseMilk",       "Alarm",        "Banana",   "Fade",    "Boost",
          "Slow",         "Freeze",          "FreezeEffect", "Water",    "Attack",  "DashEffect",
          "BeansEffect",  "HorseMilkEffect", "SlowEffect",   "RoroTime", "Players", "RoomAnnouncement",
          "JoystickFade", "SpeedMod",        "TechMod"}) {
        EXPECT_FALSE(Displayed(name)) << name;
    }
    // These pop-ups are raised by the "active" class, so their resting state is checked through
    // the class and not through display.
    for (const char* popup : {"Pickup", "Counter", "DailyCounter", "RabubaUnlock"}) {
        EXPECT_FALSE(HasClass(popup, "active")) << popup;
    }
    // The sticks: rings of 125 and knobs of 50 units, each knob inside its ring, resting 50 from the corners.
    Panel().Layout();
    for (const char* ring : {"JoystickLeft", "JoystickRight"}) {
        // On the 720 x 1280 panel the left ring spans 50 to 175 across and the right one 545 to
        // 670, both ending at 1230 down. A centred knob of 50 then leaves 37.5 units to the ring's
        // edge on each side.
        const Engine::UI::Rect box = E(ring)->worldBound();
        EXPECT_FLOAT_EQ(box.width, 125) << ring;
        EXPECT_FLOAT_EQ(box.yMax(), 1280 - 50) << ring;
        const Engine::UI::Rect knob = E(std::string(ring) + "Inner")->worldBound();
        EXPECT_FLOAT_EQ(knob.width, 50) << ring;
        EXPECT_FLOAT_EQ(knob.center().x, box.center().x) << ring;
        EXPECT_FLOAT_EQ(knob.center().y, box.center().y) << ring;
    }
    EXPECT_FLOAT_EQ(E("JoystickLeft")->worldBound().x, 50);
    EXPECT_FLOAT_EQ(E("JoystickRight")->worldBound().xMax(), 720 - 50);
}

TEST_F(PlayComponentTest, EachRunSceneCarriesItsOwnCopy) {
    struct Case {
        const char* scene;
        bool playersEnabled;
    };
    // The scenes are registered before they are loaded by name below.
    Content::RegisterAll();
    for (Case c : {Case{"Main", false}, Case{"Multiplayer", true}}) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(Engine::SceneManager::LoadSceneImmediate(c.scene));
        const auto copies = Engine::World::Current().FindObjectsOfType<UIComponents::PlayComponent>(true);
        // The fixture's own Build() is not called here, so the single copy belongs to the loaded
        // scene. In the second round this also means that the first scene's copy is gone.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0]->UIName, Types::UIName::Play);
        EXPECT_EQ(copies[0]->PlayersEnabled, c.playersEnabled);
        for (const auto* picture : {&copies[0]->Run, &copies[0]->Walk, &copies[0]->Oil, &copies[0]->Mind}) {
            EXPECT_TRUE(*picture) << "every authored picture is there";
        }
        // The run button tells its two states apart by these pictures; if they were equal, the
        // Picture helper would answer "Run" for both.
        EXPECT_NE(copies[0]->Run, copies[0]->Walk);
    }
}
