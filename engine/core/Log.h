// Console log: the one place engine and game code write diagnostics to.
//
// Lines go to standard error by default. A sink (the app's trace, a test recorder) can be added
// to see every line as it is written; sinks are called on the thread that logs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel level, std::string_view message)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns an id for RemoveSink. Sinks run in the order added.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Whether lines are echoed to standard error (on by default; automation turns it off when it
    // prints the log as trace lines instead).
    static void SetEcho(bool echo);

    static const char* LevelName(LogLevel level);
};

}  // namespace Engine
