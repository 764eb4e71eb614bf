// A guard that lets a callback run at most once, however many buttons or delays lead to it.
#pragma once

#include <functional>
#include <memory>

namespace Common {

class Once : public std::enable_shared_from_this<Once> {
    // Only Make can build one: DoOnce needs the guard to be owned by a shared pointer.
    struct Key {
        explicit Key() = default;
    };

public:
    using Action = std::function<void()>;

    static std::shared_ptr<Once> Make(Action callback) { return std::make_shared<Once>(Key{}, std::move(callback)); }
    Once(Key, Action callback) : Callback(std::move(callback)) {}
    // A copy would be a second guard that no shared pointer owns.
    Once(const Once&) = delete;
    Once& operator=(const Once&) = delete;

    // Runs the callback the first time only.
    void Run() {
        if (_ran) return;
        _ran = true;
        if (Callback) Callback();
    }
    // An action that calls Run on this guard; it keeps the guard alive.
    Action DoOnce() {
        auto self = shared_from_this();
        return [self] { self->Run(); };
    }

    Action Callback;

private:
    bool _ran = false;
};

}  // namespace Common
