/*
 * Connects a coroutine's end, failure and waits to the RoutineTask it belongs to. The task's leaf
 * handle is what the scheduler resumes, so nesting moves it down to the child and finishing moves
 * it back to the parent.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace Engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
    RoutineTask* task = promise.task;
    // When a nested routine ends, the returned parent handle is resumed directly, without another
    // scheduler phase. A dead task's parents stay suspended, and the no-op handle returns control
    // to the scheduler.
    if (promise.continuation && task && !task->dead) {
        task->leaf = promise.continuation;
        return promise.continuation;
    }
    if (task) task->completed = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A failing step ends the whole routine, nested parents included; the frame goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an exception");
    }
    // Marking the task dead here makes the final awaiter skip the parent.
    if (task) task->dead = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    auto& promise = _handle.promise();
    promise.task = parent.promise().task;
    promise.continuation = parent;
    if (promise.task) promise.task->leaf = _handle;
    return _handle;
}

void RoutineWait::Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> condition) {
    World::Current().Routines().Suspend(h.promise().task, kind, seconds, std::move(condition));
}

}  // namespace Engine
