// The on-screen sticks on the in-run display: where a tap puts a ring, how far a drag leans a
// knob, where a release rests them, all through the panel's screen-to-panel scale (1.5 screen
// pixels per panel unit here, so a fault that skips the conversion or flips an axis shows), the
// stick hint, and the camera-only sticks of a screen without movement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/DocumentAsset.h"
#include "game/core/Core/EventEmitter.h"
#include "game/screens/UIComponents/JoystickDisplay.h"
#include "tests/game/screens/PlayScreenSupport.h"

using Core::EventEmitter;
using Engine::Vector2;
using UIComponents::JoystickDisplay;

namespace {

constexpr float SCALE = 1.5f;  // screen pixels per panel unit on the default test screen

Vector2 Screen(Vector2 panel) { return panel * SCALE; }

class JoystickDisplayTest : public Testing::PlayScreenFixture {};

}  // namespace

TEST_F(JoystickDisplayTest, TapsDragsAndReleasesPlaceRingsAndKnobsInPanelUnits) {
    struct Case {
        const char* what;
        void (*act)();
        const char* element;
        const char* offsets;
    };
    const Case cases[] = {
        {"a tap centres the ring under the finger",
         [] {
             EventEmitter::EmitLeftTap(Screen({200, 150}));
         },
         "JoystickLeft", "137.5, 87.5"},
        {"the right ring the same",
         [] {
             EventEmitter::EmitRightTap(Screen({600, 300}));
         },
         "JoystickRight", "537.5, 237.5"},
        {"a tap at the screen's origin puts the ring mostly off screen",
         [] {
             EventEmitter::EmitLeftTap({0, 0});
         },
         "JoystickLeft", "-62.5, -62.5"},
        {"each axis of a drag scales on its own, clamped to the rim",
         [] {
             EventEmitter::EmitLeftJoystickMovement(Screen({100, -30}));
         },
         "JoystickLeftInner", "75, 19.5"},
        {"beyond the rim on both axes the knob reaches the ring's corner",
         [] {
             EventEmitter::EmitRightJoystickMovement(Screen({90, 70}));
         },
         "JoystickRightInner", "75, 75"},
        {"a drag down and left leans the other way",
         [] {
             EventEmitter::EmitLeftJoystickMovement(Screen({-31.25f, -200}));
         },
         "JoystickLeftInner", "18.75, 0"},
        {"no offset centres the knob",
         [] {
             EventEmitter::EmitLeftJoystickMovement({0, 0});
         },
         "JoystickLeftInner", "37.5, 37.5"},
        {"the left release rests the ring 50 from the left and bottom edges", [] { EventEmitter::EmitLeftUntap(); },
         "JoystickLeft", "50, 50"},
        {"and centres its knob", [] { EventEmitter::EmitLeftUntap(); }, "JoystickLeftInner", "37.5, 37.5"},
        {"the right release rests the ring 50 from the right edge of the 720-unit root",
         [] { EventEmitter::EmitRightUntap(); }, "JoystickRight", "545, 50"},
        {"and centres its knob", [] { EventEmitter::EmitRightUntap(); }, "JoystickRightInner", "37.5, 37.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show();  // each showing starts from the authored tree
        // Lean the knobs first, so that a release visibly brings them back.
        EventEmitter::EmitLeftJoystickMovement(Screen({60, 60}));
        EventEmitter::EmitRightJoystickMovement(Screen({60, 60}));
        c.act();
        EXPECT_EQ(Offsets(c.element), c.offsets);
    }
}

TEST_F(JoystickDisplayTest, TheRightRestFollowsTheWidthOfTheScreensRoot) {
    // 1200 x 1920 pixels fit the 720 x 1280 design at 1.5: the panel is 800 units wide.
    Engine::Input::SetScreenSize(1200, 1920);
    Show();
    EventEmitter::EmitRightUntap();
    EXPECT_EQ(Offsets("JoystickRight"), "625, 50");
    EXPECT_EQ(Offsets("JoystickLeft"), "-, -") << "a stick is placed only by its own events";
}

TEST_F(JoystickDisplayTest, ADragMovesOnlyTheKnobAndATapOnlyTheRing) {
    Show();
    EventEmitter::EmitLeftTap(Screen({300, 400}));
    EventEmitter::EmitLeftJoystickMovement(Screen({31.25f, 0}));
    EXPECT_EQ(Offsets("JoystickLeft"), "237.5, 337.5") << "the ring stays where the finger went down";
    EventEmitter::EmitLeftTap(Screen({100, 100}));
    EXPECT_EQ(Offsets("JoystickLeft"), "37.5, 37.5") << "a second tap without a release moves the ring again";
    EXPECT_EQ(Offsets("JoystickLeftInner"), "56.25, 37.5") << "and leaves the knob where the drag put it";
}

TEST_F(JoystickDisplayTest, StickHintRunsUntilEitherStickIsTapped) {
    Show();
    EXPECT_FALSE(Displayed("JoystickFade")) << "the hint is hidden as authored";
    EventEmitter::EmitJoystickFade();
    EXPECT_TRUE(Displayed("JoystickFade"));
    EXPECT_TRUE(HasClass("JoystickLeft", "shiver"));
    EXPECT_TRUE(HasClass("JoystickRight", "shiver"));

    EventEmitter::EmitRightTap(Screen({500, 200}));
    EXPECT_FALSE(Displayed("JoystickFade"));
    EXPECT_FALSE(HasClass("JoystickLeft", "shiver")) << "a tap of one stick ends the hint of both";
    EXPECT_FALSE(HasClass("JoystickRight", "shiver"));

    // The hint is over: showing it by hand shows that a later tap no longer hides anything.
    play->Root()->Q("JoystickFade")->style().display = Engine::UI::Display::Flex;
    EventEmitter::EmitLeftTap(Screen({100, 100}));
    EXPECT_TRUE(Displayed("JoystickFade"));
    EXPECT_EQ(Offsets("JoystickLeft"), "37.5, 37.5");
}

TEST_F(JoystickDisplayTest, HiddenScreenLeavesTheSticksAlone) {
    Show();
    ShowOther();
    EXPECT_FALSE(EventEmitter::OnLeftTap.HasListeners());
    EXPECT_FALSE(EventEmitter::OnRightUntap.HasListeners());
    Show();
    EventEmitter::EmitLeftTap(Screen({200, 150}));
    EXPECT_EQ(Offsets("JoystickLeft"), "137.5, 87.5") << "subscribed once again, not twice or never";
    EXPECT_EQ(EventEmitter::OnLeftTap.ListenerCount(), 1u);
}

// A screen that turns the camera only carries the right stick; the left half's events are not its own.
TEST_F(JoystickDisplayTest, CameraOnlySticksIgnoreTheLeftHalf) {
    Engine::UI::Diagnostics diagnostics;
    auto asset = Engine::UI::DocumentAsset::Parse(
        R"(<Document style="width: 100%; height: 100%">
             <VisualElement name="JoystickLeft" style="position: absolute; width: 125px; height: 125px"/>
             <VisualElement name="JoystickRight" style="position: absolute; width: 125px; height: 125px">
               <VisualElement name="JoystickRightInner" style="position: absolute; width: 50px; height: 50px"/>
             </VisualElement>
           </Document>)",
        "wardrobe.xml", ".", diagnostics);
    ASSERT_TRUE(asset);
    Engine::GameObject* go = Engine::GameObject::Create("Wardrobe", nullptr, false);
    auto* screen = go->AddComponent<UI::UIComponent>();
    auto* document = go->AddComponent<Engine::UI::UIDocument>();
    document->SetAsset(asset);
    screen->document = document;
    go->SetActive(true);
    JoystickDisplay sticks(*screen, JoystickDisplay::Sticks::RightOnly);
    sticks.Subscribe();
    EventEmitter::EmitLeftTap({300, 300});
    EventEmitter::EmitRightTap({300, 300});
    EventEmitter::EmitRightJoystickMovement({-1000, 0});
    EXPECT_FALSE(screen->Root()->Q("JoystickLeft")->style().left.IsSet());
    // The default panel runs at one screen pixel per unit.
    EXPECT_EQ(screen->Root()->Q("JoystickRight")->style().left.value(), Engine::UI::Length::Px(237.5f));
    EXPECT_EQ(screen->Root()->Q("JoystickRightInner")->style().left.value(), Engine::UI::Length::Px(0));
    sticks.Unsubscribe();
    EXPECT_FALSE(EventEmitter::OnRightTap.HasListeners());
}
