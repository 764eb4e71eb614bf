// Touches, pointer presses and keys turned into bus events, with their exact payloads.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextField.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/InputController.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/EngineFixture.h"

using Core::EventEmitter;
using Core::InputController;
using Engine::Input;
using Engine::KeyCode;
using Engine::TouchPhase;

namespace {

// Input is queued by the tests and read by the controller during a step, so nothing is raised
// until Step runs.
class InputControllerTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Install();
        // The expected values hang on this size: x = 540 divides left from right, and the right
        // stick's direction is scaled by half the width and the full height.
        Input::SetScreenSize(1080, 1920);
    }
    // Starts a controller reading the given source, and records everything it raises.
    void StartController(Engine::DeviceType device) {
        // Set before the controller exists, because the tests expect its source to follow from the
        // device type.
        Input::SetDeviceType(device);
        controller = Engine::GameObject::Create("Input")->AddComponent<InputController>();
        Step(1);
        // Subscribes only after the controller's first step, so whatever is raised while starting
        // up stays out of the record.
        bus = std::make_unique<Testing::BusRecorder>(
            EventEmitter::OnLeftTap, EventEmitter::OnRightTap, EventEmitter::OnRotationStart, EventEmitter::OnMovement,
            EventEmitter::OnLeftJoystickMovement, EventEmitter::OnLeftJoystickMovementNorm, EventEmitter::OnRotation,
            EventEmitter::OnRightJoystickMovement, EventEmitter::OnRightJoystickMovementNorm, EventEmitter::OnLeftUntap,
            EventEmitter::OnRightUntap);
    }
    void Touch(int id, float x, float y, TouchPhase phase) {
        Input::QueueTouch(id, {x, y}, phase);
        // One step for each touch, so that every phase is handled in a frame of its own.
        Step(1);
    }
    InputController* controller = nullptr;
    std::unique_ptr<Testing::BusRecorder> bus;
};

}  // namespace

TEST_F(InputControllerTest, FingerSequencesRaiseTheirEventsInOrder) {
    struct Case {
        const char* name;
        std::vector<std::tuple<int, float, float, TouchPhase>> touches;
        std::vector<std::string> expected;
    };
    // The left stick's movement is eased: the expected values fit 3t² - 2t³ with t = offset / 240,
    // so 120 px gives 0.5, 60 px gives 0.15625 with the sign kept, and 300 px is held at 1. The
    // joystick event still carries the raw offset, and the last event a unit vector, or zero for a
    // zero offset. In the last case the movement stops although finger 0 is still down.
    const std::vector<Case> cases = {
        {"left finger 120 px right: eased half",
         {{0, 100, 300, TouchPhase::Down}, {0, 220, 300, TouchPhase::Move}},
         {"OnLeftTap((100, 300))", "OnMovement((0.5, 0, 0))", "OnLeftJoystickMovement((120, 0))",
          "OnLeftJoystickMovementNorm((1, 0))"}},
        {"left finger 60 px left",
         {{0, 300, 300, TouchPhase::Down}, {0, 240, 300, TouchPhase::Move}},
         {"OnLeftTap((300, 300))", "OnMovement((-0.15625, 0, 0))", "OnLeftJoystickMovement((-60, 0))",
          "OnLeftJoystickMovementNorm((-1, 0))"}},
        {"left finger far past the stick edge is clamped",
         {{0, 100, 300, TouchPhase::Down}, {0, 400, 300, TouchPhase::Move}},
         {"OnLeftTap((100, 300))", "OnMovement((1, 0, 0))", "OnLeftJoystickMovement((300, 0))",
          "OnLeftJoystickMovementNorm((1, 0))"}},
        {"right finger 270 right and 480 up",
         {{1, 600, 500, TouchPhase::Down}, {1, 870, 980, TouchPhase::Move}},
         {"OnRotationStart()", "OnRightTap((600, 500))", "OnRotation((0.5, 1, 0))",
          "OnRightJoystickMovement((270, 480))",
          "OnRightJoystickMovementNorm((0.8944272, 0.4472136))"}},  // (270/540, 480/1920) made unit
        {"exactly half the width is the right side",
         {{2, 540, 100, TouchPhase::Down}, {2, 540, 100, TouchPhase::Up}},
         {"OnRotationStart()", "OnRightTap((540, 100))", "OnRightUntap()"}},
        {"zero offset gives a zero direction",
         {{0, 100, 100, TouchPhase::Down}, {0, 100, 100, TouchPhase::Move}},
         {"OnLeftTap((100, 100))", "OnMovement((0, 0, 0))", "OnLeftJoystickMovement((0, 0))",
          "OnLeftJoystickMovementNorm((0, 0))"}},
        {"second left finger lifted stops the movement",
         {{0, 100, 100, TouchPhase::Down}, {3, 200, 100, TouchPhase::Down}, {3, 200, 100, TouchPhase::Up}},
         {"OnLeftTap((100, 100))", "OnLeftTap((200, 100))", "OnMovement((0, 0, 0))", "OnLeftUntap()"}},
    };
    StartController(Engine::DeviceType::Handheld);
    ASSERT_EQ(controller->source(), InputController::Source::Fingers);
    // All cases share one controller, so each must leave it with no finger down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus->Clear();
        for (auto& [id, x, y, phase] : c.touches) Touch(id, x, y, phase);
        EXPECT_EQ(bus->Texts(), c.expected);
        // Lifts every finger the case has used, some of them twice or after they were already up.
        // The events this raises are dropped by the Clear at the start of the next case.
        for (auto& [id, x, y, phase] : c.touches) Input::QueueTouch(id, {x, y}, TouchPhase::Up);
        Step(1);
    }
}

TEST_F(InputControllerTest, PointerPressOnTheRightRaisesTapsAndUntapButNoMovement) {
    StartController(Engine::DeviceType::Desktop);
#ifndef HALVANE_DEV_BUILD
    ASSERT_EQ(controller->source(), InputController::Source::Pointer);
#else
    // Leaves the test here, so the pointer checks below run only in builds that read the pointer.
    GTEST_SKIP() << "development builds read fingers, as the editor does";
#endif
    Input::QueuePointer({900, 200}, false);
    Step(1);
    EXPECT_TRUE(bus->Texts().empty()) << "moves without a press raise nothing";
    Input::QueuePointer({900, 200}, true);
    Step(1);
    Input::QueuePointer({900, 200}, false);
    Step(1);
    // On the right side a release raises the untap alone; on the left, checked below, a zero
    // movement comes before it.
    EXPECT_EQ(bus->Texts(),
              (std::vector<std::string>{"OnRotationStart()", "OnRightTap((900, 200))", "OnRightUntap()"}));

    bus->Clear();
    // All three are queued for a single step, yet each is handled in turn and none is merged. The
    // 120 px give the same 0.5 as they do for a finger.
    Input::QueuePointer({100, 200}, true);
    Input::QueuePointer({220, 200}, true);
    Input::QueuePointer({220, 200}, false);
    Step(1);
    EXPECT_EQ(bus->Texts(), (std::vector<std::string>{
                                "OnLeftTap((100, 200))", "OnMovement((0.5, 0, 0))", "OnLeftJoystickMovement((120, 0))",
                                "OnLeftJoystickMovementNorm((1, 0))", "OnMovement((0, 0, 0))", "OnLeftUntap()"}));
}

TEST_F(InputControllerTest, KeysRaiseMovementOnlyWhenItChanges) {
    StartController(Engine::DeviceType::Desktop);
    Input::QueueKey(KeyCode::W, true);
    Input::QueueKey(KeyCode::S, true);
    // Three frames with W and S held must give a single event.
    Step(3);
    Input::QueueKey(KeyCode::D, true);
    Step(1);
    Input::QueueKey(KeyCode::W, false);
    Input::QueueKey(KeyCode::S, false);
    Input::QueueKey(KeyCode::D, false);
    // The three releases fall into one frame and give one zero; the second frame must add nothing.
    Step(2);
    EXPECT_EQ(bus->Texts(),
              (std::vector<std::string>{"OnMovement((0, 0, 1))", "OnMovement((1, 0, 1))", "OnMovement((0, 0, 0))"}))
        << "W wins over S; held keys raise once; release raises zero once";
}

TEST_F(InputControllerTest, KeysTypedIntoAFocusedTextFieldDoNotWalk) {
    StartController(Engine::DeviceType::Desktop);
    auto panel = Engine::UI::Panel::Create();
    auto field = std::make_shared<Engine::UI::TextField>();
    panel->AddDocumentRoot(field, 0);
    // Pressed before the field has the focus, so W counts as walking and is missing from the typed
    // text. It stays held to the end.
    Input::QueueKey(KeyCode::W, true);
    Step(1);
    panel->Focus(field.get());
    Step(1);
    Input::QueueKey(KeyCode::D, true);
    // D goes to the field, and two frames pass without any movement although W and D are both
    // down.
    Step(2);
    Input::QueueKey(KeyCode::Return, true);  // gives the keyboard back
    Step(1);
    Input::QueueKey(KeyCode::Return, false);
    Step(1);
    EXPECT_EQ(field->value(), "d");
    // The last event has both axes at once: when the field lets go, the controller reads the keys
    // still held, W from before and D that was typed.
    EXPECT_EQ(bus->Texts(),
              (std::vector<std::string>{"OnMovement((0, 0, 1))", "OnMovement((0, 0, 0))", "OnMovement((1, 0, 1))"}))
        << "the walk stops while the field has the keyboard, D is typed, and the held keys walk again after";
}
