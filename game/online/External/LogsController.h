// The analytics funnel: every analytics event of the game passes through here.
//
// Each event goes on to the scene's CloudController, which holds it back until the services answer
// and then sends it; a scene without one drops it. The funnel also keeps every event it passed on,
// in the order received and with the parameter value as the text it is sent as, and writes each one
// to the "analytics" trace as it arrives (the controller traces it again when it is sent). Current
// is the funnel of the loaded scene: it does not survive a scene load, so the once-only memory
// (and the kept events) start afresh with every scene. Main thread only.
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
    // The value goes out with a point and the shortest digits that read back, whatever the locale.
    void LogFloatEvent(std::string_view key, std::string_view param, float value);
    // The first once-only call with `key` through this funnel logs, whatever its form; later
    // once-only calls with the same key do nothing. The plain forms neither read nor mark the key.
    void LogEventOnce(std::string_view key);
    void LogFloatEventOnce(std::string_view key, std::string_view param, float value);
    void LogStringEventOnce(std::string_view key, std::string_view param, std::string_view value);

    // Every event this funnel has sent, oldest first.
    const std::vector<LoggedEvent>& Events() const { return _events; }

protected:
    void Awake() override;

private:
    // True the first time `key` is asked for.
    bool FirstTime(std::string_view key);
    void Keep(std::string_view key, std::string_view param, std::string value);

    std::set<std::string, std::less<>> _flags;
    std::vector<LoggedEvent> _events;
};

}  // namespace External
