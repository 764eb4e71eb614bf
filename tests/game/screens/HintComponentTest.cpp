// The hint and loading screens on the scene's own copy. A hint pushed over the in-run display shows
// its line and closes once, whichever of Next, a tap anywhere else or five seconds left alone comes
// first, even when its context has no line; the saving notices show their lines; the loading
// screen's marks rock until it is hidden; and the hint's card stays inside the safe area with a
// long line on phones and tablets.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/characters/Skins/TextureController.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/UI/UIController.h"
#include "game/screens/UIComponents/HintComponent.h"
#include "game/screens/UIComponents/LoaderComponent.h"
#include "tests/game/screens/RunScreenSupport.h"
#include "tests/game/screens/ScreenLayoutSupport.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/RawConnection.h"

using Types::UIName;

namespace {

// Seconds per step. The counts below follow from it: 48 steps are 4.8 s, just short of the hint's
// five seconds, and 51 are 5.1 s, just past them.
constexpr double FRAME = 0.1;

// Passing nullopt makes a context with no strings at all, which is a different case from a map
// that lacks the "HintLine" key. The hint has to cope with both.
UI::UIContext WithStrings(std::optional<std::map<std::string, std::string>> strings) {
    UI::UIContext context;
    context.Strings = std::move(strings);
    return context;
}

class HintComponentTest : public Testing::RunScreenFixture<UIComponents::HintComponent> {
protected:
    // Builds the screen once, then starts each showing from Play with the hint on top. The ASSERT
    // inside leaves only this helper, not the calling test, so a caller goes on after it fails.
    void PushOverPlay(UI::UIContext context) {
        if (!screen) Build();
        UI::UIController* screens = UI::UIController::Current();
        screens->Render(UIName::Play);
        screens->Push(UIName::Hint, std::move(context));
        ASSERT_EQ(screens->Shown(), screen);
        // Lays the panel out at once, so that positions and picking are valid without stepping a
        // frame, which would use up some of the hint's five seconds.
        Panel().Layout();
    }
    // Loading stands in for "nothing shown". No test here expects it from this helper, so an empty
    // stack shows up as a failed comparison instead of a null dereference.
    static UIName ShownName() {
        UI::UIComponent* now = UI::UIController::Current()->Shown();
        return now ? now->UIName : UIName::Loading;
    }
    // The button of this showing's tree, kept alive past the close that drops the tree.
    std::shared_ptr<Engine::UI::Button> Held(std::string_view name) {
        // The cast gives null for a missing element as well as for one that is not a button.
        // Sharing ownership with the tree is what makes it valid to invoke `clicked` after the
        // hint has closed.
        auto* button = dynamic_cast<Engine::UI::Button*>(E(name));
        return button ? std::static_pointer_cast<Engine::UI::Button>(button->shared_from_this()) : nullptr;
    }
};

// TapOnTheLine is kept apart from Container because the line lies on the card: a tap there has to
// close the hint as well, although the label is no button.
enum class Close { Next, Container, TapOnTheLine, LeftAlone };

struct GuardCase {
    const char* what;
    std::optional<std::map<std::string, std::string>> strings;
    Close close;
    std::string shownLine;
};

// The case with only "DialogLine" shows that the hint does not pick up another screen's text: its
// label is expected to be empty, just as with no strings at all.
const std::vector<GuardCase> GUARD_CASES = {
    {"Next", std::map<std::string, std::string>{{"HintLine", "Hold Run to sprint"}}, Close::Next, "Hold Run to sprint"},
    {"a tap beside the card", std::map<std::string, std::string>{{"HintLine", "Find the machines"}}, Close::Container,
     "Find the machines"},
    {"a tap on the line itself", std::map<std::string, std::string>{{"HintLine", "Bank your oil"}}, Close::TapOnTheLine,
     "Bank your oil"},
    {"five seconds", std::map<std::string, std::string>{{"HintLine", "Watch out"}}, Close::LeftAlone, "Watch out"},
    {"no line, a tap beside the card", std::map<std::string, std::string>{{"DialogLine", "not mine"}}, Close::Container,
     ""},
    {"no strings at all, five seconds", std::nullopt, Close::LeftAlone, ""},
    {"no strings at all, Next", std::nullopt, Close::Next, ""},
};

// Each case closes the hint in one way and then tries the remaining ways late. One event and one
// stack entry must be left, which shows that the first close disarmed the others.
TEST_F(HintComponentTest, EachWayOfClosingPopsOnceAndTellsTheBusOnce) {
    for (const GuardCase& c : GUARD_CASES) {
        SCOPED_TRACE(c.what);
        PushOverPlay(WithStrings(c.strings));
        EXPECT_EQ(Text("Hint"), c.shownLine);
        EXPECT_TRUE(HasClass("Next", "shiver")) << "Next jiggles";
        std::shared_ptr<Engine::UI::Button> next = Held("Next"), container = Held("ContainerButton");
        // Both buttons are invoked directly further down, so a missing one has to end the test
        // here.
        ASSERT_TRUE(next && container);
        // Made anew for each case and only after the push, so the expected list holds the events
        // of this one showing.
        Testing::BusRecorder bus(Core::EventEmitter::OnHintNext);
        switch (c.close) {
            case Close::Next:
                Tap("Next");
                break;
            case Close::Container:
                Tap("ContainerButton");
                break;
            case Close::TapOnTheLine:
                Press("Hint");
                Release("Hint");
                break;
            case Close::LeftAlone:
                // 4.8 s, still short of the limit. The three steps after the checks bring it to
                // 5.1 s, leaving a little room for rounding in the summed frame times.
                Step(48, FRAME);
                EXPECT_EQ(ShownName(), UIName::Hint) << "still up just before five seconds";
                EXPECT_TRUE(bus.Texts().empty());
                Step(3, FRAME);
                break;
        }
        EXPECT_EQ(ShownName(), UIName::Play) << "the screen beneath is back";
        // The other ways come late: a second press of either button of the same showing and the
        // delay running out.
        next->clicked.Invoke();
        container->clicked.Invoke();
        // Six seconds, longer than the whole delay, so a timer that outlived the close would fire
        // here and pop Play or send a second event.
        Step(60, FRAME);
        EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnHintNext()"});
        EXPECT_EQ(ShownName(), UIName::Play);
        EXPECT_EQ(UI::UIController::Current()->StackSize(), 1u) << "one pop: the in-run display stays";
    }
}

// The first hint is closed at 3 s and the second pushed at 4 s. A timer left from the first would
// run out at 5 s and close the second after only one. At 7 s the second must still be up, and it
// goes by itself at about 9.1 s.
TEST_F(HintComponentTest, AHintPushedAgainGetsAFreshFiveSeconds) {
    Testing::BusRecorder bus(Core::EventEmitter::OnHintNext);
    PushOverPlay(WithStrings(std::map<std::string, std::string>{{"HintLine", "first"}}));
    Step(30, FRAME);
    Tap("Next");
    Step(10, FRAME);
    PushOverPlay(WithStrings(std::map<std::string, std::string>{{"HintLine", "second"}}));
    EXPECT_EQ(Text("Hint"), "second");
    Step(30, FRAME);  // past where the first showing's five seconds ended
    EXPECT_EQ(ShownName(), UIName::Hint);
    // Only the tap on the first hint has been counted so far.
    EXPECT_EQ(bus.Texts().size(), 1u);
    Step(21, FRAME);
    EXPECT_EQ(ShownName(), UIName::Play);
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnHintNext()", "OnHintNext()"}));
}

// Both entries carry the same screen name, so the name alone cannot show that the pop worked. The
// line returning to "under" and the stack going from three entries to two do.
TEST_F(HintComponentTest, AHintOverAHintGoesBackToTheFirstWithItsLine) {
    PushOverPlay(WithStrings(std::map<std::string, std::string>{{"HintLine", "under"}}));
    UI::UIController::Current()->Push(UIName::Hint,
                                      WithStrings(std::map<std::string, std::string>{{"HintLine", "over"}}));
    EXPECT_EQ(Text("Hint"), "over");
    Tap("Next");
    EXPECT_EQ(ShownName(), UIName::Hint);
    EXPECT_EQ(Text("Hint"), "under");
    EXPECT_EQ(UI::UIController::Current()->StackSize(), 2u);
    Step(51, FRAME);
    EXPECT_EQ(ShownName(), UIName::Play) << "the first hint's own five seconds, started anew";
}

TEST_F(HintComponentTest, TheSavingNoticesShowTheirLines) {
    Build();
    UI::UIController* screens = UI::UIController::Current();
    // The gallery: a skin with no picture to save.
    screens->Render(UIName::Wardrobe);
    // This component has to exist before the download event is sent, as it is the one that answers
    // with the notice.
    Engine::GameObject::Create("Textures")->AddComponent<Skins::TextureController>();
    // The failure is logged as an error on purpose, so it is announced before the event that
    // causes it.
    ExpectLogError("no material for the skin");
    Core::EventEmitter::EmitTextureDownload(Types::CharacterName::Rollie, Types::Skin::TonyCat);
    ASSERT_EQ(ShownName(), UIName::Hint);
    EXPECT_EQ(Text("Hint"), Skins::TextureController::SAVE_FAILED_LINE);
    Tap("Next");
    EXPECT_EQ(ShownName(), UIName::Wardrobe);

    // The profile: another holder keeps the store locked while coins are saved.
    ExpectLogError("could not be saved yet");
    ExpectLogError("database is locked");
    Testing::RawConnection other(StoreFile());
    // In SQLite, BEGIN IMMEDIATE takes the write lock straight away, without waiting for a first
    // write. The save made by SetCoins then finds the database locked.
    other.Exec("BEGIN IMMEDIATE");
    Game().SetCoins(3);
    ASSERT_EQ(ShownName(), UIName::Dialog);
    // This notice is a dialog and not the fixture's own hint, so the lookup of "DialogLabel" has
    // to be pointed at the screen now on top.
    shown = screens->Shown();
    EXPECT_NE(Text("DialogLabel").find("cannot be saved"), std::string::npos) << Text("DialogLabel");
    // Gives the write lock back. Nothing was written in the transaction, so the rollback changes
    // no data.
    other.Exec("ROLLBACK");
}

TEST_F(HintComponentTest, AHintsCardStaysInsideTheSafeAreaWithALongLine) {
    Build();
    const std::string longLine =
        "Walk up to a machine and press Interact, then tap when the pointer crosses the green mark to fill it "
        "faster; every finished machine brings the lift closer to opening.";
    for (const Testing::ScreenSize& size : Testing::SCREEN_SIZES) {
        SCOPED_TRACE(size.what);
        Testing::UseScreenSize(size);
        PushOverPlay(WithStrings(std::map<std::string, std::string>{{"HintLine", longLine}}));
        // One second: long enough for the card's entrance to finish, since measuring during it
        // would give passing positions, and well short of the five seconds after which the hint
        // would close itself.
        Step(10, FRAME);  // the card has fallen into its place
        EXPECT_EQ(Testing::OutsideTheSafeArea(*screen, {"Card", "Hint", "Next"}), "");
        EXPECT_EQ(Testing::TextRunningOff(*screen), "");
        const Engine::UI::Rect line = E("Hint")->worldBound(), next = E("Next")->worldBound();
        // Panel y grows downwards, so the bottom of the line must not lie below the top of Next.
        // The half unit absorbs layout rounding.
        EXPECT_LE(line.yMax(), next.yMin() + 0.5f) << "the line wraps above Next, not under it";
        EXPECT_EQ(Panel().Pick(next.center()), E("Next")) << "nothing covers Next";
        // Closes the hint without going through its buttons, so the next size starts with a new
        // showing.
        UI::UIController::Current()->Pop();
    }
    // Puts the shared safe area back for the tests that follow.
    Engine::UI::Panel::ResetSafeArea();
}

class LoaderComponentTest : public Testing::RunScreenFixture<UIComponents::LoaderComponent> {};

// First the real start-up must bring up this very component; then the screen is rendered again by
// itself, because the start-up has moved on to the menu by the time its jobs are done.
TEST_F(LoaderComponentTest, TheStartUpShowsItAndItsMarksRockUntilItIsHidden) {
    Build();
    // The job runner has to be there before the state machine is built, as the start-up does its
    // work through jobs.
    Engine::GameObject::Create("Jobs")->AddComponent<Common::Jobs>();
    Content::BuildStateMachine(false);
    // The start-up's first job, at the end of a frame after the state machine has started.
    for (int frame = 0; frame < 3 && !UI::UIController::Current()->Shown(); ++frame) Step();
    EXPECT_EQ(UI::UIController::Current()->Shown(), screen) << "the loading screen has its own component";
    // The rest of the start-up, which leaves for the menu.
    for (int frame = 0; frame < 10 && Common::Jobs::Pending() > 0; ++frame) Step();
    // The loop above gives up after ten frames. A job still waiting could change screens while the
    // marks are being measured, so the test ends here instead.
    ASSERT_EQ(Common::Jobs::Pending(), 0u);

    Render();
    // An empty name with a class selects by the class alone, which finds the marks wherever they
    // sit in the tree.
    std::vector<Element*> marks = screen->Root()->Query({}, "rotate");
    ASSERT_EQ(marks.size(), 3u);
    std::vector<float> seen;
    // Each round reads the angle and then moves on by two frames, 0.2 s, so four rounds see two
    // full swings from 5 to -5 degrees. Comparing each mark with the first shows that they turn
    // together.
    for (int i = 0; i < 4; ++i) {
        seen.push_back(marks[0]->style().rotate.value());
        for (Element* mark : marks) EXPECT_EQ(mark->style().rotate.value(), seen.back());
        Step(2, FRAME);
    }
    EXPECT_EQ(seen, (std::vector<float>{5, -5, 5, -5})) << "one turn each 0.2 s";
}

TEST_F(LoaderComponentTest, ItsNameMarksAndWordStayInsideTheSafeArea) {
    Build();
    for (const Testing::ScreenSize& size : Testing::SCREEN_SIZES) {
        SCOPED_TRACE(size.what);
        Testing::UseScreenSize(size);
        Render();
        EXPECT_EQ(Testing::OutsideTheSafeArea(*screen, {"Title", "Marks", "LoadingLabel"}), "");
        EXPECT_EQ(Testing::TextRunningOff(*screen), "");
    }
    Engine::UI::Panel::ResetSafeArea();
}

}  // namespace
