/*
 * Turns typed calls into HTTP requests to the online services and turns the answers back into
 * typed results for a callback. Requests pass through Connection::Send, which gives them to the
 * current HttpClient or, when there is none, queues a failure. Calls refused before sending, such
 * as a bad child name or an oversized batch, join the same queue. Connection::Pump runs that queue
 * and then the client's own pump. The client, the queue and the frame hook share one static state
 * without a lock, so the calls belong on one thread.
 */
#include "engine/services/Services.h"

#include <deque>
#include <memory>

#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace Engine::Services {
namespace {

// A null client is what offline means here; offlineReason is then the error text given to each
// request sent.
struct ConnectionState {
    std::unique_ptr<HttpClient> client;
    std::string offlineReason = "the online services are not set up";
    // Failures without a request wait for the next pump, as answers do.
    std::deque<std::function<void()>> later;
    Subscription pumpHook;
};

ConnectionState& State() {
    static ConnectionState state;
    return state;
}

// The world drops its hooks when it is reset; the next request hooks the pump in again.
void HookPump() {
    ConnectionState& state = State();
    // Checked on each request because the subscription can lapse, while a second active one would
    // pump twice per frame.
    if (!state.pumpHook.IsActive()) {
        state.pumpHook = World::Current().OnPhase(FramePhase::BeginFrame, [] { Connection::Pump(); });
    }
}

std::string AnswerError(const HttpResponse& response) { return ErrorText(response); }

// Queues a failure that is known at once, so its callback still runs after the caller has
// returned. Without the hook, nothing but a manual Pump would empty the queue.
void Later(std::function<void()> call) {
    HookPump();
    State().later.push_back(std::move(call));
}

}  // namespace

// Failures queued before this call stay queued and keep the reason they captured; they are not
// retried on the new client.
void Connection::Connect(const std::string& baseUrl) {
    ConnectionState& state = State();
    state.client = std::make_unique<HttpClient>(baseUrl);
    state.offlineReason.clear();
}

void Connection::GoOffline(const std::string& reason) {
    ConnectionState& state = State();
    state.client.reset();
    state.offlineReason = reason.empty() ? "offline" : reason;
}

bool Connection::IsOffline() { return State().client == nullptr; }

std::string Connection::BaseUrl() { return State().client ? State().client->BaseUrl() : std::string(); }

void Connection::Send(HttpRequest request, HttpClient::Done done) {
    ConnectionState& state = State();
    // Hooked before the branch, since a queued failure and a sent request both need a later Pump.
    HookPump();
    if (!state.client) {
        if (Trace::Enabled("net")) {
            Trace::Emit(
                "net", "offline",
                {Field("method", request.method), Field("path", request.path), Field("reason", state.offlineReason)});
        }
        // The reason is copied into the closure, so a Connect that clears offlineReason before the
        // next pump does not change what this request reports.
        Later([done = std::move(done), reason = state.offlineReason] {
            HttpResponse response;
            response.error = reason;
            if (done) done(response);
        });
        return;
    }
    state.client->Send(std::move(request), std::move(done));
}

void Connection::Pump() {
    ConnectionState& state = State();
    std::deque<std::function<void()>> later;
    // Swapped out before running, so a callback that makes another failing call adds to the fresh
    // queue and not to the one being iterated. If two queued failures each retry offline, this
    // pump runs two calls and leaves two for the next one.
    later.swap(state.later);
    for (auto& call : later) call();
    // Tested after the queued calls, since one of them may have called Connect or GoOffline.
    if (state.client) state.client->Pump();
}

// Queued calls are discarded, not run, so their callbacks stay silent. The next Send or Later
// hooks the pump in again.
void Connection::Reset() {
    ConnectionState& state = State();
    state.client.reset();
    state.later.clear();
    state.pumpHook.Reset();
    state.offlineReason = "the online services are not set up";
}

void Connection::RegisterTrace() {
    Trace::Register("net", "requests to the online services: method, path, status, milliseconds, bytes");
}

// Without an answer this is the transport's error text. With one, a body holding error "conflict"
// and message "stale" under status 409 gives "HTTP 409 conflict: stale"; a body that does not
// parse or has no string message gives just "HTTP 409".
std::string ErrorText(const HttpResponse& response) {
    if (!response.Answered()) return response.error;
    auto parsed = Json::Parse(response.body);
    if (parsed.IsOk()) {
        const Json::Value* message = parsed.Value().Find("message");
        const Json::Value* error = parsed.Value().Find("error");
        if (message && message->IsString()) {
            return "HTTP " + std::to_string(response.status) + " " +
                   (error && error->IsString() ? error->AsString() : "") + ": " + message->AsString();
        }
    }
    return "HTTP " + std::to_string(response.status);
}

// Ready takes both status 200 and a body whose "ok" is the boolean true. Offline, a time-out after
// two seconds and an unreadable body all come out as false, with no reason given.
void Health(std::function<void(bool)> done) {
    HttpRequest request;
    request.path = "/v1/health";
    request.timeLimit = std::chrono::milliseconds(2000);
    Connection::Send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        bool ready = false;
        if (response.status == 200) {
            auto parsed = Json::Parse(response.body);
            const Json::Value* ok = parsed.IsOk() ? parsed.Value().Find("ok") : nullptr;
            ready = ok && ok->IsBool() && ok->AsBool();
        }
        if (done) done(ready);
    });
}

void SignIn(const std::string& installKey, const std::string& name, std::function<void(Result<Account>)> done) {
    HttpRequest request;
    request.method = "POST";
    request.path = "/v1/accounts/signin";
    Json::Value body = Json::Value::Object();
    body["install_key"] = installKey;
    body["name"] = name;
    request.body = Json::ToText(body);
    Connection::Send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        if (!done) return;
        // Each failing check returns as it reports, so a single outcome reaches the callback.
        if (response.status != 200) return done(Result<Account>::Failure("sign-in: " + AnswerError(response)));
        auto parsed = Json::Parse(response.body);
        if (!parsed.IsOk()) return done(Result<Account>::Failure("sign-in: unreadable answer: " + parsed.Error()));
        const Json::Value& value = parsed.Value();
        const Json::Value* token = value.Find("token");
        const Json::Value* player = value.Find("player_id");
        const Json::Value* shown = value.Find("name");
        // The types are checked before AsString is called on them. The name handed on is the one
        // in the answer, not the one sent.
        if (!token || !token->IsString() || !player || !player->IsString() || !shown || !shown->IsString()) {
            return done(Result<Account>::Failure("sign-in: the answer lacks token, player_id or name"));
        }
        done(Result<Account>::Success(Account{token->AsString(), player->AsString(), shown->AsString()}));
    });
}

namespace CloudDatabase {

// The name is joined to the URL path unescaped, so only characters that need no escaping pass:
// "a/b" fails, as do an empty name and one of 65 characters. Plain ranges keep the result
// independent of the locale.
bool IsValidChild(const std::string& child) {
    if (child.empty() || child.size() > 64) return false;
    for (char c : child) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

namespace {

// The caller must have checked the name with IsValidChild first.
HttpRequest ChildRequest(const std::string& child) {
    HttpRequest request;
    request.path = "/v1/db/" + child;
    return request;
}

}  // namespace

void Get(const std::string& child, std::function<void(Result<Snapshot>)> done, std::chrono::milliseconds timeLimit) {
    if (!IsValidChild(child)) {
        Later([done] {
            if (done) done(Result<Snapshot>::Failure("read: no such child name"));
        });
        return;
    }
    HttpRequest request = ChildRequest(child);
    request.timeLimit = timeLimit;
    Connection::Send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        if (!done) return;
        if (response.status != 200) return done(Result<Snapshot>::Failure("read: " + AnswerError(response)));
        auto parsed = Json::Parse(response.body);
        if (!parsed.IsOk()) return done(Result<Snapshot>::Failure("read: unreadable answer: " + parsed.Error()));
        const Json::Value* version = parsed.Value().Find("version");
        const Json::Value* value = parsed.Value().Find("value");
        // The value only has to be present, whatever its JSON type, while the version must be an
        // integer because a later Put sends it back.
        if (!version || !version->IsInt64() || !value) {
            return done(Result<Snapshot>::Failure("read: the answer lacks version or value"));
        }
        done(Result<Snapshot>::Success(Snapshot{version->AsInt64(), *value}));
    });
}

// Sends the version the caller last read as If-Match. If that was 7 and the services answer 409
// with version 8, the caller gets Conflict with version 8 and has to read and merge before trying
// again.
void Put(const std::string& child, std::int64_t ifMatch, const Json::Value& value, const std::string& token,
         std::function<void(PutAnswer)> done, std::chrono::milliseconds timeLimit) {
    if (!IsValidChild(child)) {
        Later([done] {
            if (done) done(PutAnswer{PutOutcome::Failed, 0, 0, "write: no such child name"});
        });
        return;
    }
    HttpRequest request;
    request.method = "PUT";
    request.path = "/v1/db/" + child;
    request.body = Json::ToText(value);
    request.headers = {{"If-Match", std::to_string(ifMatch)}, {"Authorization", "Bearer " + token}};
    request.timeLimit = timeLimit;
    Connection::Send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        if (!done) return;
        PutAnswer answer;
        answer.status = response.status;
        // Parsed whatever the status, since a conflict carries a version too; without an integer
        // there, the answer's version stays 0.
        auto parsed = Json::Parse(response.body);
        const Json::Value* version = parsed.IsOk() ? parsed.Value().Find("version") : nullptr;
        if (version && version->IsInt64()) answer.version = version->AsInt64();
        // Status 200 alone is not enough: with no version in the body the write falls through to
        // Failed.
        if (response.status == 200 && version) {
            answer.outcome = PutOutcome::Stored;
        } else if (response.status == 409) {
            answer.outcome = PutOutcome::Conflict;
            answer.message = AnswerError(response);
        } else if (response.status == 400 || response.status == 401 || response.status == 403 ||
                   response.status == 413 || response.status == 422 || response.status == 428) {
            // These statuses turn down the request itself, so repeating it unchanged is no remedy,
            // unlike a conflict.
            answer.outcome = PutOutcome::Refused;
            answer.message = AnswerError(response);
        } else {
            // Also reached when no answer came, so the write may or may not have been stored;
            // reading the child again shows which.
            answer.outcome = PutOutcome::Failed;
            answer.message = AnswerError(response);
        }
        done(std::move(answer));
    });
}

}  // namespace CloudDatabase

namespace Analytics {

void Post(const std::vector<Event>& events, std::function<void(Result<int>)> done) {
    // An oversized batch is neither split nor cut: 1000 events go out, 1001 fail as a whole and
    // nothing is sent.
    if (events.size() > MAX_BATCH) {
        Later([done, count = events.size()] {
            if (done) {
                done(Result<int>::Failure("analytics: a batch of " + std::to_string(count) + " events; at most " +
                                          std::to_string(MAX_BATCH) + " are sent at once"));
            }
        });
        return;
    }
    HttpRequest request;
    request.method = "POST";
    request.path = "/v1/analytics/events";
    Json::Value list = Json::Value::Array();
    for (const Event& event : events) {
        Json::Value item = Json::Value::Object();
        item["name"] = event.name;
        // Without a name the item has no "param" key at all, so the unused paramValue never goes
        // out.
        if (event.paramName) {
            Json::Value param = Json::Value::Object();
            param["name"] = *event.paramName;
            // The visitor converts whichever type is held, so a double is written as a JSON number
            // and a string as a JSON string.
            std::visit([&](const auto& v) { param["value"] = Json::Value(v); }, event.paramValue);
            item["param"] = std::move(param);
        }
        item["time"] = event.time;
        item["install"] = event.install;
        list.Push(std::move(item));
    }
    Json::Value body = Json::Value::Object();
    body["events"] = std::move(list);
    request.body = Json::ToText(body);
    Connection::Send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        if (!done) return;
        // Success here is 202, not 200 as in the other calls.
        if (response.status != 202) return done(Result<int>::Failure("analytics: " + AnswerError(response)));
        auto parsed = Json::Parse(response.body);
        const Json::Value* stored = parsed.IsOk() ? parsed.Value().Find("stored") : nullptr;
        if (!stored || !stored->IsInt64()) return done(Result<int>::Failure("analytics: the answer lacks stored"));
        done(Result<int>::Success(static_cast<int>(stored->AsInt64())));
    });
}

}  // namespace Analytics

}  // namespace Engine::Services
