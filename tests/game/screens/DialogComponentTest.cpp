// The dialog overlay on the scene's own copy: it shows the line it is pushed with, keeps its authored
// text without one, and its Next closes it, showing the screen beneath again.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/core/Core/EventEmitter.h"
#include "game/core/UI/UIController.h"
#include "game/screens/UIComponents/DialogComponent.h"
#include "tests/game/screens/RunScreenSupport.h"
#include "tests/game/screens/ScreenLayoutSupport.h"
#include "tests/support/BusRecorder.h"

namespace {

// Runs the dialog on the shared run-screen fixture: each test pushes it over the in-run display,
// then reads the label or taps Next.
class DialogComponentTest : public Testing::RunScreenFixture<UIComponents::DialogComponent> {
protected:
    // Builds the scene's copy on the first call only, so a test may call this once per window
    // size. Play is rendered before the push, which gives the dialog a screen to go back to when
    // it pops.
    void PushOverPlay(UI::UIContext context) {
        if (!screen) Build();
        UI::UIController* screens = UI::UIController::Current();
        screens->Render(Types::UIName::Play);
        screens->Push(Types::UIName::Dialog, std::move(context));
    }
    // The text travels under the key "DialogLine" but is read back from the element "DialogLabel";
    // the two names are not interchangeable.
    static UI::UIContext Line(std::string line) {
        UI::UIContext context;
        context.Strings = std::map<std::string, std::string>{{"DialogLine", std::move(line)}};
        return context;
    }
};

TEST_F(DialogComponentTest, ShowsTheLineItIsPushedWith) {
    PushOverPlay(Line("Mind the machines down there."));
    EXPECT_EQ(Text("DialogLabel"), "Mind the machines down there.");
}

TEST_F(DialogComponentTest, WithoutALineTheLabelKeepsItsAuthoredText) {
    PushOverPlay({});
    EXPECT_EQ(Text("DialogLabel"), "...");
}

TEST_F(DialogComponentTest, NextClosesTheOverlayAndTellsTheBus) {
    PushOverPlay(Line("Hello"));
    // Recording starts after the push and before the tap, so the one expected event can only come
    // from Next.
    Testing::BusRecorder bus(Core::EventEmitter::OnDialogNext);
    Tap("Next");
    UI::UIController* screens = UI::UIController::Current();
    // Stops the test here if nothing is shown, since the next line dereferences the result.
    ASSERT_NE(screens->Shown(), nullptr);
    EXPECT_EQ(screens->Shown()->UIName, Types::UIName::Play) << "one pop: the screen beneath is back";
    // Play and the dialog make two entries; one pop leaves one. A second pop would take Play away
    // too.
    EXPECT_EQ(screens->StackSize(), 1u);
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnDialogNext()"});
}

TEST_F(DialogComponentTest, ALongLineStaysInItsCardInsideTheSafeArea) {
    const std::string longLine =
        "The lift has not come back up since the lights went out. If you find the last machine on this floor, "
        "I will tell you where the spare key is kept.";
    for (const Testing::ScreenSize& size : Testing::SCREEN_SIZES) {
        SCOPED_TRACE(size.what);
        // The size is set before the push, so that the dialog is shown with this window already in
        // force.
        Testing::UseScreenSize(size);
        PushOverPlay(Line(longLine));
        EXPECT_EQ(Testing::OutsideTheSafeArea(*screen, {"Card", "DialogLabel", "Next"}), "");
        EXPECT_EQ(Testing::TextRunningOff(*screen), "");
        EXPECT_EQ(Panel().Pick(E("Next")->worldBound().center()), E("Next")) << "nothing covers Next";
    }
    // The safe area is static state that would otherwise carry over into later tests. The loop has
    // only EXPECT checks, so a failed size still reaches this reset.
    Engine::UI::Panel::ResetSafeArea();
}

}  // namespace
