// The wardrobe's screen on the scene's own copy: the right stick's ring follows the finger that
// turns the camera and rests in its corner, only while the screen is shown; Exit says so on the
// bus and does nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/UIComponents/WardrobeComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

using Core::EventEmitter;

namespace {

class WardrobeTest : public Testing::RunScreenFixture<UIComponents::WardrobeComponent> {};

}  // namespace

TEST_F(WardrobeTest, TheRightStickFollowsTheFingerWhileShown) {
    Show();
    // 1.5 screen pixels per panel unit on the test screen.
    EventEmitter::EmitRightTap({900, 450});
    EXPECT_EQ(Offsets("JoystickRight"), "537.5, 237.5");
    EventEmitter::EmitRightJoystickMovement({-1000, 0});
    EXPECT_EQ(Offsets("JoystickRightInner"), "0, 37.5");
    EventEmitter::EmitRightUntap();
    EXPECT_EQ(Offsets("JoystickRight"), "545, 50");
    EXPECT_EQ(Offsets("JoystickRightInner"), "37.5, 37.5");
    ShowOther();
    EXPECT_FALSE(EventEmitter::OnRightTap.HasListeners());
    EXPECT_FALSE(EventEmitter::OnLeftTap.HasListeners());
}

TEST_F(WardrobeTest, ExitSaysSoAndChangesNothingElse) {
    Show();
    Testing::BusRecorder exits(EventEmitter::OnWardrobeExit);
    Testing::BusRecorder sounds(EventEmitter::OnSound);
    Tap("Exit");
    EXPECT_EQ(exits.Entries().size(), 1u);
    EXPECT_TRUE(sounds.Entries().empty());
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(UI::UIController::Current()->Shown(), screen);
}
