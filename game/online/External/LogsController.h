// The analytics funnel: every analytics event of the game passes through here.
//
// Until the cloud analytics service is wired in, the funnel keeps every event it would send, in
// the order received and with the parameter value as the text it would be sent as, and writes
// each one to the "analytics" trace as it arrives. Current is the funnel of the loaded scene: it
// does not survive a scene load, so the once-only memory (and the kept events) start afresh with
// every scene. Main thread only.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Common/Singleton.h"

namespace External {

class LogsController : public Engine::Component, public Common::SceneSingleton<LogsController> {
public:
    // One event as the service would get it; param and value are empty for an event without one.
    struct LoggedEvent {
        std::string name;
        std::string param;
        std::string value;

        friend bool operator==(const LoggedEvent&, const LoggedEvent&) = default;
    };

    // The "analytics" trace category: one line per event received,
    // `{"event":"config_var","param":"var","value":43}` (integer values as numbers, text as
    // text). Call once at start-up, before trace categories are switched on.
    static void RegisterTrace();

    void LogEvent(std::string_view key);
    // The value goes out as its decimal text.
    void LogIntEvent(std::string_view key, std::string_view param, int value);
    void LogStringEvent(std::string_view key, std::string_view param, std::string_view value);
    // LogEvent the first time `key` comes through a once-only call of this funnel; later once-only
    // calls with the same key do nothing. The plain forms neither read nor mark the key.
    void LogEventOnce(std::string_view key);

    // Every event this funnel has sent, oldest first.
    const std::vector<LoggedEvent>& Events() const { return _events; }

protected:
    void Awake() override;

private:
    std::set<std::string, std::less<>> _flags;
    std::vector<LoggedEvent> _events;
};

}  // namespace External
