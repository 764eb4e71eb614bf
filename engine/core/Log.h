// Console log: the one place engine and game code write diagnostics to.
//
// Lines go to standard error by default. A sink (the app's trace, a test recorder) can subscribe
// to see every line as it is written; sinks are called on the thread that logs, one line at a time
// across threads.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel level, std::string_view message)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Calls `sink` with every line from now until the subscription goes; sinks run in the order
    // they subscribed. Once the subscription is reset or destroyed, on whichever thread, no other
    // thread is still in the sink and no later line reaches it, so a sink may capture what its
    // holder owns. A sink may log, subscribe and reset sinks; what it changes applies from the next
    // line.
    static Subscription Subscribe(Sink sink);

    // Whether lines are echoed to standard error (on by default; automation turns it off when it
    // prints the log as trace lines instead).
    static void SetEcho(bool echo);

    static const char* LevelName(LogLevel level);
};

}  // namespace Engine
