// The built-in scenario steps: waiting, and input as the player gives it.
#include "app/Scenario.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace App {
namespace {

// A key by its name ("W", "Space"); a fault names the one that is not known.
Engine::KeyCode ReadKey(StepFields& step, std::string_view field) {
    // Gives the named key, or whatever KeyCodeFromName returns for an empty name, which raises no
    // fault of its own here.
    std::string name = step.Text(field);
    Engine::KeyCode key = Engine::KeyCodeFromName(name);
    // None stands for "no such key", so a name that maps to None is refused. The fault is told to
    // the step, which is then not started, and reading goes on with the other fields.
    if (!name.empty() && key == Engine::KeyCode::None) {
        step.Fault("unknown key '" + name + "' (keys are named like \"W\", \"Space\", \"Left\", \"1\")");
    }
    return key;
}

Engine::Vector2 ReadPosition(StepFields& fields) {
    return {static_cast<float>(fields.Number("x", -MAX_PIXELS, MAX_PIXELS)),
            static_cast<float>(fields.Number("y", -MAX_PIXELS, MAX_PIXELS))};
}

// Runs once and is done: an input step that only queues its event.
StepStart Instant(std::function<void()> act) {
    // The action runs as the step is started, and the run it returns reports done on its first
    // tick. Scenario does both in one pass, so the event is queued before the next step begins.
    return [act = std::move(act)] {
        act();
        return StepRun([] { return StepStatus::Done(); });
    };
}

// Done once `seconds` of unscaled time have passed since the step began.
StepRun WaitFor(double seconds, std::function<void()> atEnd = nullptr) {
    // The end is fixed on this call, so call it from a StepStart and not from the reader, or the
    // wait would count from load.
    double end = Engine::Time::unscaledTime() + seconds;
    return [end, atEnd = std::move(atEnd)]() {
        // The small slack absorbs rounding: ten frames of 0.1 s from 0 add up to
        // 0.9999999999999999, and a wait of 1 would otherwise cost one more frame.
        if (Engine::Time::unscaledTime() + 1e-9 < end) return StepStatus::Running();
        if (atEnd) atEnd();
        return StepStatus::Done();
    };
}

}  // namespace

void RegisterInputSteps(Scenario& scenario) {
    scenario.Register("wait", [](StepFields& step) -> StepStart {
        double seconds = step.Number("wait", 0, MAX_SECONDS);
        return [seconds] { return WaitFor(seconds); };
    });
    scenario.Register("frames", [](StepFields& step) -> StepStart {
        int64_t frames = step.Integer("frames", 0, MAX_FRAMES);
        return [frames] {
            // With 3 frames begun at frame 10, the step runs at 10, 11 and 12 and is done at 13.
            // With 0 it is done on its first tick.
            int64_t end = Engine::Time::frameCount() + frames;
            return StepRun(
                [end] { return Engine::Time::frameCount() < end ? StepStatus::Running() : StepStatus::Done(); });
        };
    });
    scenario.Register("key", [](StepFields& step) {
        Engine::KeyCode key = ReadKey(step, "key");
        bool down = step.Flag("down");
        return Instant([key, down] { Engine::Input::QueueKey(key, down); });
    });
    scenario.Register("hold", [](StepFields& step) -> StepStart {
        Engine::KeyCode key = ReadKey(step, "hold");
        double seconds = step.Number("seconds", 0, MAX_SECONDS);
        return [key, seconds] {
            Engine::Input::QueueKey(key, true);
            // The release is queued on the tick that ends the wait. With 0 seconds, press and
            // release are queued in the same pass.
            return WaitFor(seconds, [key] { Engine::Input::QueueKey(key, false); });
        };
    });
    scenario.Register("touch", [](StepFields& step) {
        StepFields touch = step.Object("touch");
        int id = static_cast<int>(touch.Integer("id", 0, MAX_FINGER_ID));
        Engine::Vector2 position = ReadPosition(touch);
        std::string phaseName = touch.Text("phase");
        // Down stays the phase when the text is empty or "down".
        Engine::TouchPhase phase = Engine::TouchPhase::Down;
        if (phaseName == "move") {
            phase = Engine::TouchPhase::Move;
        } else if (phaseName == "up") {
            phase = Engine::TouchPhase::Up;
        } else if (!phaseName.empty() && phaseName != "down") {
            touch.Fault("'touch.phase' must be down, move or up, not '" + phaseName + "'");
        }
        // Position and phase are captured by value, since the JSON they were read from is freed
        // once loading ends.
        return Instant([id, position, phase] { Engine::Input::QueueTouch(id, position, phase); });
    });
    scenario.Register("pointer", [](StepFields& step) {
        StepFields pointer = step.Object("pointer");
        Engine::Vector2 position = ReadPosition(pointer);
        bool pressed = pointer.Flag("pressed");
        return Instant([position, pressed] { Engine::Input::QueuePointer(position, pressed); });
    });
}

}  // namespace App
