// Factories of the delayed and timed actions every part of the game defers work with. Each
// returns a routine that does nothing until the caller starts it on one of its own components
// (`component->StartRoutine(Coroutines::WithDelay(...))`); its first step runs inside that call.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {
class Transform;
}

namespace Common {

class Coroutines {
public:
    using Action = std::function<void()>;

    // After `delay` seconds of scaled time (a time scale of 0 holds it).
    static Engine::Routine WithDelay(Action callback, float delay);
    // At the end of the current frame, after it has been drawn.
    static Engine::Routine AfterFrame(Action callback);
    // Just after the next fixed step.
    static Engine::Routine AfterUpdate(Action callback);
    // Once `condition` holds, tested once per frame after the per-frame callbacks; the callback
    // runs in that same frame.
    static Engine::Routine After(std::function<bool()> condition, Action callback);
    // One action at the end of each frame, the first at the end of the starting frame; null
    // entries use up their frame.
    static Engine::Routine AfterFrames(std::vector<Action> callbacks);
    // Progress 0 (inside the start call), then +step/time every `step` seconds (every frame by
    // the frame's scaled time when `step` is 0) while the remaining time is not negative; the
    // final action one wait after the last progress call. A negative (or not-a-number) time runs
    // only the final action, at once. A time of 0 or infinity, or a step below 0 or not finite, is
    // refused with a log error and runs neither action.
    static Engine::Routine TimerAction(std::function<void(float)> action, float time, float step, Action finalAction);
    // `action` with count, count-1, ..., 0, one every `step` seconds (every frame when 0), then
    // the final action one wait later; a negative count runs the final action at once.
    static Engine::Routine CounterAction(std::function<void(int)> action, Action finalAction, int count, float step);
    // Moves `target` from the pose of `from` to the pose of `to` over `time`, reading both ends
    // anew at every step, and leaves it exactly at `to`.
    static Engine::Routine TransformLerp(Engine::Ref<Engine::Transform> target, Engine::Ref<Engine::Transform> from,
                                         Engine::Ref<Engine::Transform> to, float time, float step);
};

}  // namespace Common
