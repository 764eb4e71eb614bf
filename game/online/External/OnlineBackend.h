// The online services as the online layer reaches them: readiness, sign-in, the cloud database
// and the analytics collector, behind one interface so that the game runs the same against the
// services, offline, or against a test's fake.
//
// Every operation is asynchronous: its callback runs later on the main thread, exactly once,
// never from inside the call that made the request (a failure included). The one installed is
// process-wide, like the connection to the services it stands for; until one is installed every
// call fails as offline would. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Result.h"
#include "engine/platform/Json.h"

namespace External {

class OnlineBackend {
public:
    struct Account {
        std::string token;  // never logged
        std::string playerId;
        std::string name;  // the display name as the services keep it
    };
    struct Snapshot {
        int64_t version = 0;  // 0: never written, value null
        Engine::Json::Value value;
    };
    enum class PutOutcome { Stored, Conflict, Refused, Failed };
    struct PutAnswer {
        PutOutcome outcome = PutOutcome::Failed;
        int64_t version = 0;  // Stored: the new version; Conflict: the current one
        std::string message;  // why it was refused or failed, for the log
    };
    struct Event {
        std::string name;
        std::optional<std::string> paramName;
        std::variant<double, std::string> paramValue;  // read only with paramName
        int64_t time = 0;                              // Unix seconds
    };

    // Events in one analytics batch at most.
    static constexpr size_t MAX_BATCH = 1000;

    virtual ~OnlineBackend() = default;

    // The backend installed, or the engine's connection to the services.
    static OnlineBackend& Current();
    // Not owned: it must outlive its use. Null puts the failing one back.
    static void Install(OnlineBackend* backend);

    // Seconds on the clock the online waits are measured by: real time, since the services answer
    // in real time whatever pace the frames go at (a headless run goes faster). Tests put the
    // engine's unscaled time in its place.
    static double Now();
    // Null puts real time back.
    static void SetClockForTests(std::function<double()> clock);

    // Whether the services answered.
    virtual void Health(std::function<void(bool)> done) = 0;
    virtual void SignIn(const std::string& installKey, const std::string& name,
                        std::function<void(Engine::Result<Account>)> done) = 0;
    virtual void Get(const std::string& child, std::function<void(Engine::Result<Snapshot>)> done) = 0;
    // Conditional: refused as a conflict unless the child is still at `ifMatch`.
    virtual void Put(const std::string& child, int64_t ifMatch, const Engine::Json::Value& value,
                     const std::string& token, std::function<void(PutAnswer)> done) = 0;
    // `installKey` is sent only as its hash.
    virtual void PostEvents(const std::vector<Event>& events, const std::string& installKey,
                            std::function<void(Engine::Result<int>)> done) = 0;
};

}  // namespace External
