// Resumable routines: C++20 coroutines that a component starts on itself and the frame loop
// resumes at fixed points of the frame.
//
// A routine is written as a function returning `Routine` that `co_await`s one of the waits
// below. Its first step runs inside StartRoutine, up to its first wait. It is resumed only
// while its owner component is enabled and its object active; when the owner is disabled,
// deactivated or destroyed the routine dies on the spot and none of its pending steps run
// (the coroutine frame is destroyed, so locals are cleaned up). Waits resume at:
//   NextFrame       the routine phase (after Update) of the next frame
//   WaitForSeconds  the first routine phase at which scaled time has moved on by the delay
//                   (a time scale of 0 holds it)
//   WaitUntil       the first routine phase whose test of the condition is true; tested once
//                   per frame, the first time in the first routine phase after the wait began
//   EndOfFrame      the end of the frame, after rendering; a wait begun during the end-of-frame
//                   phase resumes at the end of the next frame
//   AfterFixedStep  just after the next fixed step (none happen while time is frozen)
//   co_await another Routine: runs it nested (its first step at once) and resumes when it ends
// An exception escaping a routine ends that routine and is logged; it never crosses the frame.
// Build a nested routine into a local before awaiting it when its arguments are temporaries
// (`Routine inner = Make(std::function...); co_await inner;`): GCC 12 can destroy the temporaries
// of a co_await expression twice.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

class Component;
struct RoutineTask;

enum class WaitKind : uint8_t { None, NextFrame, Seconds, Until, EndOfFrame, AfterFixedStep };

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> continuation;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(_handle); }

    // Awaiting a routine runs it nested inside the awaiting one.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(_handle, {}); }

private:
    Handle _handle;
};

// Identifies a started routine so its owner can stop it. Stale handles are harmless.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// The waits. Each is used as `co_await Engine::WaitForSeconds{2.0f};`.
struct RoutineWait {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}

protected:
    static void Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> condition);
};

struct NextFrame : RoutineWait {
    void await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::NextFrame, 0, nullptr); }
};
struct EndOfFrame : RoutineWait {
    void await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::EndOfFrame, 0, nullptr); }
};
struct AfterFixedStep : RoutineWait {
    void await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::AfterFixedStep, 0, nullptr); }
};
struct WaitForSeconds : RoutineWait {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::Seconds, seconds, nullptr); }
};
struct WaitUntil : RoutineWait {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::Until, 0, condition); }
};

}  // namespace Engine
