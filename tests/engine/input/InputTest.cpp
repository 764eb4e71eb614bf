// The input layer: what finger and pointer listeners hear, and the pointer that the first finger
// drives so that code reading only the pointer still hears touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

using Engine::Input;
using Engine::TouchPhase;
using Engine::Vector2;

namespace {

// Turns what the listeners hear into lines of text, so a test can compare a whole sequence of
// events, order included. SetUp subscribes to the finger and pointer events, and the tests queue
// raw touches or mouse states and run one Step to deliver them. Pointer lines start with "finger"
// or "mouse", as read from Input at the moment of the event.
class InputTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Reset();
        Input::Install();
        // Coordinates are cut to whole numbers to keep the expected lines short. The listeners
        // capture this helper by value because it is local to SetUp and they run after SetUp has
        // returned.
        auto at = [](Vector2 p) { return "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")"; };
        listening.push_back(Input::OnFingerDown(
            [this, at](const Engine::Finger& f) { heard.push_back("down " + std::to_string(f.id) + at(f.position)); }));
        listening.push_back(Input::OnFingerMove(
            [this, at](const Engine::Finger& f) { heard.push_back("move " + std::to_string(f.id) + at(f.position)); }));
        listening.push_back(
            Input::OnFingerUp([this, at](const Engine::Finger& f) { heard.push_back("up " + std::to_string(f.id)); }));
        listening.push_back(Input::OnPointerPositionChanged([this, at] {
            heard.push_back(std::string(Input::PointerFollowsFinger() ? "finger" : "mouse") + " at " +
                            at(Input::PointerPosition()));
        }));
        listening.push_back(Input::OnPointerPressChanged([this] {
            heard.push_back(std::string(Input::PointerFollowsFinger() ? "finger" : "mouse") +
                            (Input::PointerPress() > 0.5f ? " press" : " release"));
        }));
    }
    void TearDown() override {
        // Input is cleared while the engine is still up, before the base fixture takes it down.
        Input::Reset();
        EngineFixture::TearDown();
    }
    std::vector<std::string> heard;
    // Declared after heard and so destroyed before it: the listeners write into heard.
    std::vector<Engine::Subscription> listening;
};

struct Touch {
    int id;
    float x, y;
    TouchPhase phase;
};

}  // namespace

// The pointer belongs to a finger that goes down while no other is held, and stays with it until
// it lifts. In the third case finger 3 lands after finger 1 has gone, but finger 2 is still down,
// so the pointer stays released.
TEST_F(InputTest, TheFirstFingerDrivesThePointerAndOtherFingersDoNot) {
    struct Case {
        const char* name;
        std::vector<Touch> touches;
        std::vector<std::string> expected;
    };
    // A lift can also move the pointer. In the first case the finger rises at (130,210) after a
    // last move to (130,200), so the new position is heard before the release. In the second it
    // rises where it was, and no position line appears.
    const Case cases[] = {
        {"a tap presses and releases the pointer where the finger is",
         {{4, 100, 200, TouchPhase::Down}, {4, 130, 200, TouchPhase::Move}, {4, 130, 210, TouchPhase::Up}},
         {"down 4(100,200)", "finger at (100,200)", "finger press", "move 4(130,200)", "finger at (130,200)", "up 4",
          "finger at (130,210)", "finger release"}},
        {"a second finger leaves the pointer with the first",
         {{1, 10, 10, TouchPhase::Down},
          {2, 500, 10, TouchPhase::Down},
          {2, 520, 10, TouchPhase::Move},
          {2, 520, 10, TouchPhase::Up},
          {1, 10, 10, TouchPhase::Up}},
         {"down 1(10,10)", "finger at (10,10)", "finger press", "down 2(500,10)", "move 2(520,10)", "up 2", "up 1",
          "finger release"}},
        {"a finger that goes down while another is held never takes the pointer over",
         {{1, 20, 20, TouchPhase::Down},
          {2, 500, 10, TouchPhase::Down},
          {1, 20, 20, TouchPhase::Up},
          {3, 300, 30, TouchPhase::Down},
          {3, 300, 30, TouchPhase::Up},
          {2, 500, 10, TouchPhase::Up}},
         {"down 1(20,20)", "finger at (20,20)", "finger press", "down 2(500,10)", "up 1", "finger release",
          "down 3(300,30)", "up 3", "up 2"}},
        {"a move or a lift of a finger that is not down is dropped",
         {{6, 10, 10, TouchPhase::Move}, {6, 10, 10, TouchPhase::Up}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // The whole gesture is queued before a single Step, so a press and release within one
        // frame must both be heard, in order.
        for (const Touch& t : c.touches) Input::QueueTouch(t.id, {t.x, t.y}, t.phase);
        Step();
        EXPECT_EQ(heard, c.expected);
        // Input is not reset between cases, so a finger or press left over here would spoil the
        // next one.
        EXPECT_TRUE(Input::ActiveFingers().empty());
        EXPECT_EQ(Input::PointerPress(), 0.0f);
    }
}

TEST_F(InputTest, TheMouseMovesThePointerAsItselfAfterAFinger) {
    Input::QueueTouch(1, {50, 60}, TouchPhase::Down);
    Input::QueueTouch(1, {50, 60}, TouchPhase::Up);
    // The mouse state is queued behind a finished tap in the same frame. The pointer must change
    // its source as well as its position, so the last line heard names the mouse.
    Input::QueuePointer({70, 80}, true);
    Step();
    EXPECT_EQ(heard.back(), "mouse press");
    EXPECT_FALSE(Input::PointerFollowsFinger());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{70, 80}));
}
