#include "game/core/Common/Coroutines.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Common {

using Engine::Routine;

Routine Coroutines::WithDelay(Action callback, float delay) {
    co_await Engine::WaitForSeconds(delay);
    if (callback) callback();
}

Routine Coroutines::AfterFrame(Action callback) {
    co_await Engine::EndOfFrame{};
    if (callback) callback();
}

Routine Coroutines::AfterUpdate(Action callback) {
    co_await Engine::AfterFixedStep{};
    if (callback) callback();
}

Routine Coroutines::After(std::function<bool()> condition, Action callback) {
    co_await Engine::WaitUntil(std::move(condition));
    if (callback) callback();
}

Routine Coroutines::AfterFrames(std::vector<Action> callbacks) {
    for (auto& callback : callbacks) {
        co_await Engine::EndOfFrame{};
        if (callback) callback();
    }
}

Routine Coroutines::TimerAction(std::function<void(float)> action, float time, float step, Action finalAction) {
    // A length of 0 or infinity makes the progress 0/0 or inf/inf; a negative step never uses the time
    // up, and a step that is not finite never returns from its wait. Refused whole: neither action runs.
    if (time == 0.0f || std::isinf(time) || !(step >= 0.0f) || std::isinf(step)) {
        Engine::Log::Error(Engine::Format(
            "TimerAction: refused time {0} with step {1}; the time must not be 0 and the step not below 0", time,
            step));
        co_return;
    }
    float c = time;
    for (;;) {
        // Written as "not at least 0" so a remaining time that is not a number ends it too.
        if (!(c >= 0.0f)) {
            if (finalAction) finalAction();
            co_return;
        }
        action(1.0f - c / time);
        if (step != 0.0f) {
            c -= step;
            co_await Engine::WaitForSeconds(step);
        } else {
            c -= Engine::Time::deltaTime();
            co_await Engine::EndOfFrame{};
        }
    }
}

Routine Coroutines::CounterAction(std::function<void(int)> action, Action finalAction, int count, float step) {
    int c = count;
    for (;;) {
        if (c < 0) {
            if (finalAction) finalAction();
            co_return;
        }
        action(c);
        --c;
        if (step != 0.0f) {
            co_await Engine::WaitForSeconds(step);
        } else {
            co_await Engine::EndOfFrame{};
        }
    }
}

Routine Coroutines::TransformLerp(Engine::Ref<Engine::Transform> target, Engine::Ref<Engine::Transform> from,
                                  Engine::Ref<Engine::Transform> to, float time, float step) {
    if (target && from) target->SetPositionAndRotation(from->position(), from->rotation());
    std::function<void(float)> move = [target, from, to](float t) {
        // The ends may be destroyed while we move; a missing end leaves the target alone.
        if (!target || !from || !to) return;
        target->SetPosition(Engine::Vector3::Lerp(from->position(), to->position(), Engine::Mathf::Clamp01(t)));
        target->SetRotation(Engine::Quaternion::Slerp(from->rotation(), to->rotation(), t));
    };
    // Built into a local first: GCC 12 can destroy argument temporaries of a co_await expression
    // twice.
    Engine::Routine timer = TimerAction(std::move(move), time, step, nullptr);
    co_await timer;
    if (target && to) target->SetPositionAndRotation(to->position(), to->rotation());
}

}  // namespace Common
