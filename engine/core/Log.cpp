#include "engine/core/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace Engine {
namespace {

struct LogState {
    // Worker threads (analytics start-up, leaderboard parsing) log too. Sinks run under the lock,
    // so that taking one away waits for a line another thread is handing it; recursive, because a
    // sink may log or change the sinks itself.
    std::recursive_mutex mutex;
    Event<LogLevel, std::string_view> sinks;
    bool echo = true;
    // What subscriptions reach the sinks through: the event's own would change the list without
    // the lock.
    std::shared_ptr<SubscriptionAnchor> anchor;

    LogState() : anchor(std::make_shared<SubscriptionAnchor>()) {
        anchor->list = this;
        anchor->remove = [](void* list, const ListenerId& id) {
            auto* state = static_cast<LogState*>(list);
            std::lock_guard lock(state->mutex);
            state->sinks.Remove(id);
        };
        anchor->contains = [](const void* list, const ListenerId& id) {
            auto* state = static_cast<LogState*>(const_cast<void*>(list));
            std::lock_guard lock(state->mutex);
            return state->sinks.Contains(id);
        };
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.echo) {
        if (level == LogLevel::Info) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        } else {
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
        }
    }
    state.sinks.Raise(level, message);
}

Subscription Log::Subscribe(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const ListenerId id = ListenerId::Keyed(state.anchor.get(), ++state.anchor->lastKey);
    state.sinks.Add(id, std::move(sink));
    return Subscription(state.anchor, id);
}

void Log::SetEcho(bool echo) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace Engine
