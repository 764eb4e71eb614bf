/*
 * Serves accounts, versioned values, analytics events and the region list over HTTP, and can run
 * the same services inside the game's process. A request passes the pre-routing hook, which starts
 * its clock, and then its route; a route with a body goes through WithBody, which collects it
 * within limits before the handler validates it and calls the storage. Storage and regions must be
 * set before Run, as the workers read them without a lock. EmbeddedServices binds its port first
 * and opens the store on its own thread, so early connections wait in the socket's queue until
 * Run.
 */
#include "services/backend/Server.h"

#include <httplib.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/services/RegionDirectory.h"
#include "engine/services/Sha256.h"
#include "services/backend/Leaderboard.h"
#include "services/backend/Text.h"
#include "services/session/SessionServer.h"

namespace Services {
namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr std::size_t MIN_INSTALL_KEY = 16;
constexpr std::size_t MAX_INSTALL_KEY = 256;
constexpr std::size_t MAX_EVENT_NAME = 64;
constexpr std::size_t MAX_EVENT_TEXT = 256;
constexpr int TOKEN_BYTES = 32;

// Per-request values kept per thread: httplib handles a request from routing to logging on one
// worker. The pre-routing hook resets both, WithBody measures its deadline from the first and
// fills the second, and the logger reads them.
thread_local Clock::time_point t_started;
thread_local std::size_t t_bodyBytes = 0;

// Invalid UTF-8 in a message is replaced, since the default handling would throw while the answer
// is being made.
void Answer(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& code, const std::string& message) {
    Answer(res, status, Json{{"error", code}, {"message", message}});
}

// Gives the machine-readable code for a status. Unlisted ones fall into two groups: 502 becomes
// "internal", 418 becomes "error".
const char* CodeOf(int status) {
    switch (status) {
        case 400:
            return "bad_request";
        case 401:
            return "unauthorized";
        case 403:
            return "forbidden";
        case 404:
            return "not_found";
        case 405:
            return "method_not_allowed";
        case 408:
            return "request_timeout";
        case 409:
            return "conflict";
        case 413:
            return "too_large";
        case 422:
            return "refused";
        case 428:
            return "precondition_required";
        case 503:
            return "unavailable";
        default:
            return status >= 500 ? "internal" : "error";
    }
}

// The body as JSON, or nullopt after answering 400.
std::optional<Json> ReadJson(const std::string& body, httplib::Response& res) {
    // The depth is measured on the raw text, before a parse would build the whole tree.
    if (NestsDeeperThan(body, MAX_JSON_DEPTH)) {
        Refuse(res, 400, "bad_json", "the body nests deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
        return std::nullopt;
    }
    Json value = Json::parse(body, nullptr, false);
    if (value.is_discarded()) {
        Refuse(res, 400, "bad_json", "the body is not JSON");
        return std::nullopt;
    }
    return value;
}

// The ranges are spelled out so that the result does not depend on the locale. The route also
// matches an empty name, which is turned away here.
bool IsChildName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

bool IsEventName(const std::string& name) {
    if (name.empty() || name.size() > MAX_EVENT_NAME) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

// What a client sent, fit for one log line: bytes outside printable ASCII as \xHH (a decoded
// %0A in a path must not start a line of its own), cut to a length a path needs.
std::string Printable(const std::string& text) {
    constexpr std::size_t MAX = 200;
    std::string out;
    std::size_t i = 0;
    for (; i < text.size() && out.size() < MAX; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so a client that sends the four characters \x0A cannot be
        // mistaken for one that sent a newline.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    // The length is checked before each step, so an escape begun at 199 characters brings the text
    // to 203, and these dots to 206 at most.
    if (i < text.size()) out += "...";
    return out;
}

std::string Utc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// httplib listens with a backlog of 5: a crowd of clients connecting at once would see their
// connections dropped and retried a second later. Listening again on the bound socket widens it.
class HttpServer : public httplib::Server {
public:
    void WidenBacklog(int backlog) {
        const socket_t socket = svr_sock_;
        if (socket != INVALID_SOCKET) ::listen(socket, backlog);
    }
    // httplib closes its socket only when it has listened; one bound and never served (a start given
    // up) would otherwise keep its port and descriptor for the life of the process.
    void CloseUnserved() {
        // The exchange leaves an invalid socket behind, so a second call, or httplib itself, has
        // nothing left to close.
        const socket_t socket = svr_sock_.exchange(INVALID_SOCKET);
        if (socket != INVALID_SOCKET) ::close(socket);
    }
};

constexpr int LISTEN_BACKLOG = 1024;

}  // namespace

struct Server::Impl {
    // Not owned: the storage must outlive the server. It may be null until SetStorage, and the
    // handlers do not check it because Run refuses to start without one.
    Storage* storage = nullptr;
    ServerSettings settings;
    std::vector<Engine::RegionAddress> regions;
    HttpServer http;
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};

    Impl(Storage* s, ServerSettings options) : storage(s), settings(std::move(options)) {
        // A kept-alive connection holds its worker while it is idle, so with a single thread one
        // quiet client would keep the others waiting.
        const std::size_t threads = std::max<std::size_t>(settings.threads, 2);
        http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        http.set_payload_max_length(MAX_BODY_BYTES);
        http.set_read_timeout(5, 0);
        http.set_write_timeout(5, 0);
        http.set_keep_alive_timeout(5);
        http.set_keep_alive_max_count(1000);
        http.set_tcp_nodelay(true);
        http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
            t_started = Clock::now();
            t_bodyBytes = 0;
            // Unhandled lets the request go on to its route; Handled would end it here.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&,
                                                                       httplib::Response& res) {
            // httplib also calls this for errors that a handler has answered itself. Those carry a
            // body and are left alone; the bare ones, such as an unknown path, get the common JSON
            // form here.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const int status = res.status;
            std::string message = status == 413 ? "the body is longer than " + std::to_string(MAX_BODY_BYTES) + " bytes"
                                  : status == 404 ? "no such resource"
                                                  : "the request was refused";
            Refuse(res, status, CodeOf(status), message);
            return httplib::Server::HandlerResponse::Handled;
        }));
        http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr failure) {
            std::string message = "the services failed";
            int status = 500;
            // An exception_ptr can be examined only by throwing it again. A StorageError becomes
            // 503, and anything else keeps the 500 set above, with no detail of the failure in the
            // answer.
            try {
                if (failure) std::rethrow_exception(failure);
            } catch (const StorageError&) {
                status = 503;
                message = "the store is not available";
            } catch (...) {}
            Refuse(res, status, CodeOf(status), message);
        });
        if (settings.log) {
            http.set_logger([log = settings.log](const httplib::Request& req, const httplib::Response& res) {
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t_started).count();
                char line[96];
                std::snprintf(line, sizeof line, " %d %.1fms in=%zuB out=%zuB", res.status, ms, t_bodyBytes,
                              res.body.size());
                // The path only: headers carry tokens and bodies carry install keys.
                log(Utc() + " " + req.remote_addr + " " + Printable(req.method) + " " + Printable(req.path) + line);
            });
        }
        Routes();
    }

    // A clock given in the settings replaces the system's, which lets a caller fix the time that
    // sign-ins and the board's day are judged by.
    std::int64_t Now() const {
        return settings.clock ? settings.clock() : static_cast<std::int64_t>(std::time(nullptr));
    }

    // Gives the account behind the request's token, or nullopt for a missing header, another
    // scheme, an empty token or one over 256 bytes. The token is hashed before the lookup because
    // the store keeps hashes and not the tokens themselves.
    std::optional<AccountRecord> Bearer(const httplib::Request& req) {
        const std::string header = req.get_header_value("Authorization");
        static const std::string PREFIX = "Bearer ";
        if (header.size() <= PREFIX.size() || header.compare(0, PREFIX.size(), PREFIX) != 0) return std::nullopt;
        const std::string token = header.substr(PREFIX.size());
        if (token.size() > 256) return std::nullopt;
        return storage->AccountOfToken(Engine::Services::Sha256Hex(token));
    }

    void Routes() {
        http.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
            Answer(res, 200, {{"ok", true}});
        });
        http.Post("/v1/accounts/signin", WithBody(&Impl::SignIn));
        http.Get(R"(/v1/db/([^/]*))", [this](const httplib::Request& req, httplib::Response& res) { Read(req, res); });
        http.Put(R"(/v1/db/([^/]*))", WithBody(&Impl::Write));
        http.Post("/v1/analytics/events", WithBody(&Impl::Collect));
        http.Get("/v1/regions", [this](const httplib::Request& req, httplib::Response& res) { Regions(req, res); });
    }

    void Regions(const httplib::Request& req, httplib::Response& res) const {
        // Works on a copy, since the answer depends on the address this client came in by and
        // other workers read the same list.
        std::vector<Engine::RegionAddress> answered = regions;
        for (Engine::RegionAddress& region : answered) {
            const std::size_t colon = region.address.rfind(':');
            const std::string host = region.address.substr(0, colon == std::string::npos ? 0 : colon);
            // The session servers speak IPv4 only: an IPv6 arrival address is no substitute.
            const bool ipv4 = !req.local_addr.empty() && req.local_addr.find(':') == std::string::npos;
            // A region listening on every interface has no host a client could dial, so the
            // address this request arrived at takes its place. A wildcard host with port 7777
            // becomes the arrival address with port 7777; a region with a concrete host is
            // answered unchanged.
            if ((host == "0.0.0.0" || host.empty()) && ipv4) {
                region.address = req.local_addr + region.address.substr(host.size());
            }
        }
        res.status = 200;
        res.set_content(Engine::Services::RegionDirectory::ToText(answered), "application/json");
    }

    using BodyHandler = void (Impl::*)(const httplib::Request&, const std::string&, httplib::Response&);

    // The body read by the handler, bounded in size and in the time it takes to arrive (a client
    // that sends a byte now and then within each read's time out is still cut off).
    httplib::Server::HandlerWithContentReader WithBody(BodyHandler handler) {
        // Checks run from the cheapest on: the announced length, then the size and time of each
        // piece as it arrives, and at the end whether the body is complete. The handler runs only
        // when all of them pass, so it can take the text as whole.
        return [this, handler](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& reader) {
            const auto tooLarge = [&res] {
                Refuse(res, 413, "too_large", "the body is longer than " + std::to_string(MAX_BODY_BYTES) + " bytes");
            };
            const std::string announced = req.get_header_value("Content-Length");
            std::size_t length = 0;
            const auto [end, error] = std::from_chars(announced.data(), announced.data() + announced.size(), length);
            // A length over the limit, or too large for the type, is refused before any of the
            // body is read. A request without the header, such as a chunked one, goes on and is
            // counted as it arrives.
            if (!announced.empty() && (error != std::errc() || length > MAX_BODY_BYTES)) return tooLarge();
            std::string body;
            bool tooLong = false, tooSlow = false;
            // Counted from the start of the request and not from the first piece, so waiting for
            // that piece uses up the same allowance.
            const auto deadline = t_started + settings.bodyTimeLimit;
            const bool complete = reader([&](const char* data, std::size_t length) {
                // Tested before the append, so the collected text never grows past MAX_BODY_BYTES.
                // Returning false makes the reader stop and report an incomplete body.
                tooLong = body.size() + length > MAX_BODY_BYTES;
                tooSlow = Clock::now() > deadline;
                if (tooLong || tooSlow) return false;
                body.append(data, length);
                return true;
            });
            t_bodyBytes = body.size();
            // The specific causes come before the general one: a stop for time or size also leaves
            // the body incomplete and would otherwise be answered as a plain 400.
            if (tooSlow) return Refuse(res, 408, "request_timeout", "the body took too long to arrive");
            // httplib stops a body at its payload limit without saying why.
            if (tooLong || (!complete && body.size() >= MAX_BODY_BYTES)) return tooLarge();
            if (!complete) return Refuse(res, 400, "bad_request", "the body could not be read");
            (this->*handler)(req, body, res);
        };
    }

    // Exchanges an install key for a fresh token. Nothing is stored until the key and the name
    // have both been accepted, and a repeated sign-in with the same key adds another token.
    void SignIn(const httplib::Request&, const std::string& text, httplib::Response& res) {
        auto body = ReadJson(text, res);
        if (!body) return;
        if (!body->is_object() || !body->contains("install_key") || !(*body)["install_key"].is_string() ||
            !body->contains("name") || !(*body)["name"].is_string()) {
            return Refuse(res, 400, "bad_request", "give {\"install_key\":\"...\",\"name\":\"...\"}");
        }
        const std::string key = (*body)["install_key"].get<std::string>();
        if (key.size() < MIN_INSTALL_KEY || key.size() > MAX_INSTALL_KEY) {
            return Refuse(res, 422, "refused",
                          "the install key must be " + std::to_string(MIN_INSTALL_KEY) + " to " +
                              std::to_string(MAX_INSTALL_KEY) + " characters");
        }
        // A long name (a login's full name) is cut as the board would cut it; one that cannot be
        // shown at all is refused.
        std::string name = (*body)["name"].get<std::string>();
        // Cutting needs text whose code points can be counted. Other text skips the cut and
        // reaches NameProblem as it was sent.
        if (CodePoints(name)) name = CutToCodePoints(name, MAX_NAME_CODE_POINTS);
        if (std::string problem = NameProblem(name); !problem.empty()) return Refuse(res, 422, "bad_name", problem);
        // Only the hash goes to the store, so the answer below is the one place where the token
        // itself appears; a client that loses it has to sign in again.
        const std::string token = Engine::Services::RandomHex(TOKEN_BYTES);
        // The random id is a proposal for a new account: the PostgreSQL store keeps the old id for
        // a known key. For that reason the answer uses the returned record and not the values
        // passed in.
        const AccountRecord account =
            storage->SignIn(Engine::Services::Sha256Hex(key), name, Engine::Services::RandomHex(16),
                            Engine::Services::Sha256Hex(token), Now());
        Answer(res, 200, {{"token", token}, {"player_id", account.playerId}, {"name", account.name}});
    }

    void Read(const httplib::Request& req, httplib::Response& res) {
        const std::string child = req.matches[1].str();
        if (!IsChildName(child)) return Refuse(res, 400, "bad_child", "a child name is 1 to 64 of A-Z a-z 0-9 _ -");
        const ChildValue value = storage->ReadChild(child);
        res.status = 200;
        // The stored value is spliced in as it is, without a parse, so whatever is stored must
        // itself be JSON text. Version 3 of an empty list reads as {"version":3,"value":[]}.
        res.set_content("{\"version\":" + std::to_string(value.version) + ",\"value\":" + value.json + "}",
                        "application/json");
    }

    // Replaces a child's value on the condition that it is still at the version the client read.
    // Name, sign-in and If-Match are checked before the body is parsed, and the storage is asked
    // for the current value only after that.
    void Write(const httplib::Request& req, const std::string& text, httplib::Response& res) {
        const std::string child = req.matches[1].str();
        if (!IsChildName(child)) return Refuse(res, 400, "bad_child", "a child name is 1 to 64 of A-Z a-z 0-9 _ -");
        const std::optional<AccountRecord> account = Bearer(req);
        if (!account) return Refuse(res, 401, "unauthorized", "sign in and send Authorization: Bearer <token>");
        if (!req.has_header("If-Match")) {
            return Refuse(res, 428, "precondition_required", "send If-Match with the version you read");
        }
        const std::string ifMatch = req.get_header_value("If-Match");
        std::int64_t expected = -1;
        // Eighteen digits always fit in 64 bits, so stoll cannot overflow. Anything but digits,
        // such as a quoted tag or "*", leaves -1 and is refused, while "0" is a valid version.
        if (!ifMatch.empty() && ifMatch.size() <= 18 &&
            std::all_of(ifMatch.begin(), ifMatch.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            expected = std::stoll(ifMatch);
        }
        if (expected < 0) return Refuse(res, 400, "bad_request", "If-Match is the version read, a number");
        auto body = ReadJson(text, res);
        if (!body) return;
        const ChildValue current = storage->ReadChild(child);
        // Ends a stale write early and makes sure the board is judged against the version the
        // client saw. It does not replace the check in WriteChild, because another write may land
        // in between.
        if (current.version != expected) return Conflict(res, current.version);
        // The strict handler throws on text that is not UTF-8 instead of quietly storing something
        // other than what was sent.
        std::string json = body->dump(-1, ' ', false, Json::error_handler_t::strict);
        if (child == settings.leaderboardChild) {
            BoardVerdict verdict = JudgeBoardWrite(current.json, *body, account->name, Now());
            if (verdict.status != 200) return Refuse(res, verdict.status, CodeOf(verdict.status), verdict.message);
            // The board is stored in the text the rules produced, with its members in a fixed
            // order, and not in the client's own layout.
            json = std::move(verdict.json);
        }
        // The rules judged the value at `expected`; the write lands only if it is still there.
        const std::optional<std::int64_t> written = storage->WriteChild(child, expected, json);
        // Another writer came in between, so the version is read again to tell the client the
        // newer one.
        if (!written) return Conflict(res, storage->ReadChild(child).version);
        Answer(res, 200, {{"version", *written}});
    }

    void Conflict(httplib::Response& res, std::int64_t version) {
        Answer(res, 409,
               {{"error", "conflict"}, {"message", "the child changed since it was read"}, {"version", version}});
    }

    // A batch is taken whole or not at all: every event is read before the first is stored, so a
    // client can correct a refused batch and send it again without doubling any event. An empty
    // list is accepted and answers with 0 stored.
    void Collect(const httplib::Request&, const std::string& text, httplib::Response& res) {
        auto body = ReadJson(text, res);
        if (!body) return;
        if (!body->is_object() || !body->contains("events") || !(*body)["events"].is_array()) {
            return Refuse(res, 400, "bad_request", "give {\"events\":[...]}");
        }
        const Json& list = (*body)["events"];
        if (list.size() > MAX_EVENTS_PER_BATCH) {
            return Refuse(res, 413, "too_large", "at most " + std::to_string(MAX_EVENTS_PER_BATCH) + " events a batch");
        }
        std::vector<StoredEvent> events;
        events.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string problem;
            StoredEvent event;
            if (!ReadEvent(list[i], event, problem)) {
                // The index counts from 0, as in the client's own list.
                return Refuse(res, 422, "refused", "event " + std::to_string(i) + ": " + problem);
            }
            events.push_back(std::move(event));
        }
        storage->StoreEvents(events);
        Answer(res, 202, {{"stored", events.size()}});
    }

    // Fills the event member by member and returns false with the reason in problem. After a
    // failure the event may be half filled and must be dropped. The returns use the comma
    // operator: the message is assigned first, then false is returned.
    static bool ReadEvent(const Json& item, StoredEvent& event, std::string& problem) {
        if (!item.is_object()) return problem = "not an object", false;
        const auto name = item.find("name");
        if (name == item.end() || !name->is_string() || !IsEventName(name->get<std::string>())) {
            return problem = "name: 1 to 64 of A-Z a-z 0-9 _ - .", false;
        }
        event.name = name->get<std::string>();
        const auto time = item.find("time");
        if (time == item.end() || !time->is_number_integer()) return problem = "time: Unix seconds", false;
        event.time = time->get<std::int64_t>();
        const auto install = item.find("install");
        if (install == item.end() || !install->is_string() || install->get<std::string>().size() > MAX_EVENT_TEXT) {
            return problem = "install: the install key's hash", false;
        }
        event.install = install->get<std::string>();
        const auto param = item.find("param");
        // A missing parameter and an explicit null mean the same, and both leave paramName unset.
        if (param != item.end() && !param->is_null()) {
            const auto pname = param->is_object() ? param->find("name") : param->end();
            const auto pvalue = param->is_object() ? param->find("value") : param->end();
            // The object test comes first and stops the chain, so the two iterators are looked at
            // only when they belong to an object.
            if (!param->is_object() || pname == param->end() || !pname->is_string() ||
                !IsEventName(pname->get<std::string>()) || pvalue == param->end()) {
                return problem = "param: {\"name\":..., \"value\": a number or text}", false;
            }
            if (pvalue->is_string()) {
                const std::string& text = pvalue->get_ref<const std::string&>();
                if (text.size() > MAX_EVENT_TEXT || !CodePoints(text))
                    return problem = "param value: text too long", false;
            } else if (!pvalue->is_number()) {
                return problem = "param value: a number or text", false;
            }
            event.paramName = pname->get<std::string>();
            // Kept as JSON text so that the type survives: the number 5 is stored as 5, the text
            // "5" with its quotes.
            event.paramValue = pvalue->dump();
        }
        return true;
    }
};

Server::Server(Storage& storage, ServerSettings settings)
    : _impl(std::make_unique<Impl>(&storage, std::move(settings))) {}

Server::Server(ServerSettings settings) : _impl(std::make_unique<Impl>(nullptr, std::move(settings))) {}

// Stop ends a server that is listening; CloseUnserved then frees the port of one that was bound
// and never run.
Server::~Server() {
    Stop();
    _impl->http.CloseUnserved();
}

void Server::SetRegions(std::vector<Engine::RegionAddress> regions) { _impl->regions = std::move(regions); }

void Server::SetStorage(Storage& storage) { _impl->storage = &storage; }

// Returns the port in use, or a negative number on failure. Port 0 lets the system choose one. The
// backlog can be widened only here, once the socket exists.
int Server::Bind(const std::string& host, int port) {
    const int bound =
        port == 0 ? _impl->http.bind_to_any_port(host) : (_impl->http.bind_to_port(host, port) ? port : -1);
    if (bound > 0) _impl->http.WidenBacklog(LISTEN_BACKLOG);
    return bound;
}

// A stop asked for before the server listens must still end it: httplib's own stop does nothing
// until then. Run marks itself running before it looks at the request to stop, and Stop asks
// before it looks whether Run is there, so one of them always sees the other.
bool Server::Run() {
    // Returns false without storage or when listening fails, and true when a stop was asked for
    // before listening began. Otherwise it blocks the calling thread until Stop.
    if (!_impl->storage) return false;
    _impl->running = true;
    if (_impl->stopping) {
        _impl->running = false;
        return true;
    }
    const bool served = _impl->http.listen_after_bind();
    _impl->running = false;
    return served;
}

void Server::Stop() {
    // The request stays set, so a stopped server does not run again. The wait covers the short
    // time in which Run has passed its check and httplib is not listening yet; it also ends when
    // Run gives up, as that clears running.
    _impl->stopping = true;
    while (_impl->running && !_impl->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _impl->http.stop();
}

// What the owner and the service thread share. The mutex guards the two requests, and wake
// announces changes in both directions: the owner's requests to the thread, and the end of the
// start to whoever waits for it.
struct EmbeddedServices::Runner {
    std::mutex mutex;
    std::condition_variable wake;
    bool startAsked = false;
    bool stopping = false;
    std::atomic<bool> over{false};
    std::exception_ptr failure;  // written before `over`
    std::thread thread;
};

// Starts at once and waits for the outcome, so the long grace is cut short by Start. The delegated
// constructor has finished by then, which makes the object complete: a rethrow below runs the
// destructor, and that joins the thread.
EmbeddedServices::EmbeddedServices(const std::string& databasePath)
    : EmbeddedServices(databasePath, std::chrono::hours(24)) {
    Start();
    {
        std::unique_lock lock(_runner->mutex);
        _runner->wake.wait(lock, [this] { return _runner->over.load(); });
    }
    if (_runner->failure) std::rethrow_exception(_runner->failure);
}

EmbeddedServices::EmbeddedServices(const std::string& databasePath, std::chrono::milliseconds grace)
    : _databasePath(databasePath) {
    // The file is made at once: a profile directory that cannot hold it leaves the game offline
    // from the start rather than once the services come to open it.
    const int file = ::open(databasePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) throw StorageError("sqlite: cannot open " + databasePath + ": " + std::strerror(errno));
    ::close(file);
    // The HTTP port is taken first, so the session server can try the same number over UDP.
    ServerSettings settings;
    settings.threads = 4;
    _server = std::make_unique<Server>(std::move(settings));
    // From here on the system accepts connections into the socket's queue, although nobody answers
    // them until the thread reaches Run.
    _port = _server->Bind("127.0.0.1", 0);
    if (_port <= 0) throw std::runtime_error("no loopback port for the services");
    _baseUrl = "http://127.0.0.1:" + std::to_string(_port);
    _runner = std::make_unique<Runner>();
    // Created last, because the thread uses the server, the port and the runner set up above.
    _runner->thread = std::thread([this, grace] {
        Runner& runner = *_runner;
        {
            std::unique_lock lock(runner.mutex);
            // Ends on a start request, on a stop or when the grace runs out. With no request the
            // services therefore still start, only later.
            runner.wake.wait_for(lock, grace, [&] { return runner.startAsked || runner.stopping; });
            if (runner.stopping) {
                // Set although nothing was opened, because the destructor waits for it before it
                // goes on to join.
                runner.over = true;
                runner.wake.notify_all();
                return;
            }
        }
        std::exception_ptr failure;
        try {
            OpenAndServe();
        } catch (...) {
            failure = std::current_exception();
            // Closing the port refuses the requests that waited in its queue, and every later one.
            _session.reset();
            _server.reset();
            _storage.reset();
        }
        {
            std::lock_guard lock(runner.mutex);
            // Stored before over is set, so a reader that sees over can read the failure without
            // the mutex.
            runner.failure = failure;
            runner.over = true;
        }
        runner.wake.notify_all();
        // Comes after the announcement because Run blocks until the server is stopped, and waiting
        // callers would otherwise never be released. After a failed start the server is gone and
        // the thread simply ends.
        if (_server) _server->Run();
    });
}

void EmbeddedServices::OpenAndServe() {
    _storage = OpenSqliteStorage(_databasePath);
    _server->SetStorage(*_storage);
    SessionServerOptions sessionOptions;
    sessionOptions.region = REGION;
    sessionOptions.maxPeers = MAX_PEERS;
    _session = std::make_unique<SessionServer>(sessionOptions);
    // Tries the HTTP port's number over UDP first. If another socket holds it, any free port will
    // do, since clients learn the session address from the region list.
    auto started = _session->Start("127.0.0.1:" + std::to_string(_port));
    if (!started.IsOk()) started = _session->Start("127.0.0.1:0");
    if (started.IsOk()) {
        _sessionAddress = "127.0.0.1:" + std::to_string(started.Value());
        _server->SetRegions({Engine::RegionAddress{REGION, _sessionAddress}});
    } else {
        // A session server that cannot start is not a failure of the services: accounts, values
        // and events are still served, and the region list stays empty.
        _session.reset();
    }
}

// Returns at once. The flag is kept, so a request made before the thread begins to wait is not
// lost, and a repeated one changes nothing.
void EmbeddedServices::Start() {
    {
        std::lock_guard lock(_runner->mutex);
        _runner->startAsked = true;
    }
    _runner->wake.notify_all();
}

// True once the start is over, whether it succeeded or not; Failure tells the two apart.
bool EmbeddedServices::Started() const { return _runner->over.load(); }

std::string EmbeddedServices::Failure() const {
    // The order matters: failure may be read only after over is seen to be true. The text is empty
    // both during the start and after a successful one.
    if (!_runner->over.load() || !_runner->failure) return "";
    try {
        std::rethrow_exception(_runner->failure);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "the services failed to start";
    }
}

// Asks for a stop, waits for the start to be over and only then touches the members, which the
// thread might still be filling or resetting.
EmbeddedServices::~EmbeddedServices() {
    {
        std::unique_lock lock(_runner->mutex);
        _runner->stopping = true;
        _runner->wake.notify_all();
        // A start under way is let finish, so that what it made is stopped in order.
        _runner->wake.wait(lock, [this] { return _runner->over.load(); });
    }
    // After a failed or cancelled start some of these are null. Stopping the server is what makes
    // Run return, so it has to come before the join.
    if (_session) _session->Stop();
    if (_server) _server->Stop();
    if (_runner->thread.joinable()) _runner->thread.join();
    // The server goes before the storage it points to, and both after the join, when no worker can
    // be using them.
    _server.reset();
    _session.reset();
    _storage.reset();
}

}  // namespace Services
