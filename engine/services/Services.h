// The game's way to the online services: one process-wide connection and thin clients for the
// cloud database, accounts (sign-in), analytics and the services' health.
//
// Set-up (the executable does it before the first scene): Connect("http://127.0.0.1:PORT") for a
// services process, or GoOffline(reason) for --offline. Until either is called the services count
// as offline. Every call below is asynchronous and never blocks: its callback runs later on the
// main thread, at the start of a frame (the connection pumps itself from the world's begin-frame
// hook; Pump() is there for code that runs without frames). Every callback is called exactly once,
// also offline, when the services are unreachable or when the request's time limit
// (DEFAULT_TIME_LIMIT unless given) passes; a callback is never called from inside the call that
// made the request. `--trace net` prints one line per request: method, path, status, ms, bytes.
//
//   Services::Health([](bool ready) {...});
//   Services::SignIn(installKey, "Mary", [](Result<Account> account) {...});     // token, player id, name
//   CloudDatabase::Get("leaderboard", [](Result<CloudDatabase::Snapshot> s) {...});  // version, value
//   CloudDatabase::Put("leaderboard", snapshot.version, newValue, token, [](PutAnswer a) {...});
//   Analytics::Post(events, [](Result<int> stored) {...});
//
// A Put is conditional: it names the version it read. On PutOutcome::Conflict someone wrote in
// between; read again, apply the change to the new value and put again. The leaderboard child
// accepts only the stored board (today's entries, by place) with one entry inserted by the board's
// rules whose username is the name the token's account signed in with (as the sign-in answered it);
// anything else is PutOutcome::Refused with the services' message.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Result.h"
#include "engine/platform/Json.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Sha256.h"

namespace Engine::Services {

class Connection {
public:
    Connection() = delete;

    // Talks to the services at `baseUrl` ("http://host:port") from now on.
    static void Connect(const std::string& baseUrl);
    // Every call fails at once (delivered at the next pump) with `reason`.
    static void GoOffline(const std::string& reason);
    static bool IsOffline();
    // The address connected to; empty offline.
    static std::string BaseUrl();
    // Sends `request` (or fails it when offline). Calls `done` from a later pump.
    static void Send(HttpRequest request, HttpClient::Done done);
    static void Pump();
    // Back to the state of a fresh process (offline, nothing pending; callbacks dropped).
    static void Reset();
    // The `net` trace category.
    static void RegisterTrace();
};

// The `{"error":..., "message":...}` of a refusal, or the status and body when it is not one.
std::string ErrorText(const HttpResponse& response);

void Health(std::function<void(bool ready)> done);

struct Account {
    std::string token;  // opaque; send as "Authorization: Bearer <token>"; never log it
    std::string playerId;
    std::string name;  // the display name the services keep (cut to 27 code points)
};
void SignIn(const std::string& installKey, const std::string& name, std::function<void(Result<Account>)> done);

namespace CloudDatabase {

struct Snapshot {
    std::int64_t version = 0;  // 0: never written (value null)
    Json::Value value;
};

enum class PutOutcome { Stored, Conflict, Refused, Failed };

struct PutAnswer {
    PutOutcome outcome = PutOutcome::Failed;
    std::int64_t version = 0;  // Stored: the new version; Conflict: the current one
    int status = 0;            // the HTTP status, 0 without an answer
    std::string message;       // why it was refused or failed
};

// `child`: 1 to 64 of [A-Za-z0-9_-]; any other name fails without a request.
void Get(const std::string& child, std::function<void(Result<Snapshot>)> done,
         std::chrono::milliseconds timeLimit = DEFAULT_TIME_LIMIT);
void Put(const std::string& child, std::int64_t ifMatch, const Json::Value& value, const std::string& token,
         std::function<void(PutAnswer)> done, std::chrono::milliseconds timeLimit = DEFAULT_TIME_LIMIT);
bool IsValidChild(const std::string& child);

}  // namespace CloudDatabase

namespace Analytics {

inline constexpr std::size_t MAX_BATCH = 1000;

struct Event {
    std::string name;
    std::optional<std::string> paramName;
    std::variant<double, std::string> paramValue;  // read only with paramName
    std::int64_t time = 0;                         // Unix seconds
    std::string install;                           // Sha256Hex of the install key
};

// Stores a batch of at most MAX_BATCH events; `done` gets how many were stored.
void Post(const std::vector<Event>& events, std::function<void(Result<int>)> done);

}  // namespace Analytics

}  // namespace Engine::Services
