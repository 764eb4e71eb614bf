// The analytics funnel as the core and the subsystems below the online layer reach it.
//
// The online layer fills it at start-up with its funnel (External::CoreServices::Register); until
// then, and in a test that leaves it empty, every event is dropped. Callers ask Current at every
// call and keep nothing. Main thread only.
#pragma once

#include <string_view>

namespace Core {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    // The funnel filled at start-up, or one that drops every event.
    static IAnalytics& Current();
    // Makes `analytics` the funnel; null puts the dropping one back. Not owned: it must outlive
    // its use.
    static void Install(IAnalytics* analytics);

    virtual void LogEvent(std::string_view key) = 0;
    // The value goes out as its decimal text.
    virtual void LogIntEvent(std::string_view key, std::string_view param, int value) = 0;
    virtual void LogStringEvent(std::string_view key, std::string_view param, std::string_view value) = 0;
    // LogEvent the first time `key` comes through a once-only call.
    virtual void LogEventOnce(std::string_view key) = 0;
};

}  // namespace Core
