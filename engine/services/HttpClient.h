// The transport under the online services' clients: HTTP requests run on one worker thread and
// their answers come back on the main thread, from Pump, never from inside Send.
//
// Every request has a time limit counted from Send: when it passes, Pump delivers a failure
// (status 0) and the answer, should it still come, is dropped. Nothing here blocks the caller;
// the destructor cuts a request in flight short and joins the worker.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Services {

inline constexpr std::chrono::milliseconds DEFAULT_TIME_LIMIT{5000};
// Answers longer than this are refused by the client (the services' largest is a board).
inline constexpr std::size_t MAX_ANSWER_BYTES = 1024 * 1024;

struct HttpRequest {
    std::string method = "GET";  // GET, PUT or POST
    std::string path;            // "/v1/db/leaderboard"
    std::string body;            // JSON text, or empty
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds timeLimit = DEFAULT_TIME_LIMIT;
};

struct HttpResponse {
    int status = 0;     // the HTTP status; 0 when no answer came (offline, unreachable, timed out)
    std::string body;   // the answer's body
    std::string error;  // why no answer came (status 0), for the log
    bool Answered() const { return status != 0; }
};

class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;

    // `baseUrl`: "http://host:port". A URL this client cannot use makes every request fail.
    explicit HttpClient(const std::string& baseUrl);
    // Whether `baseUrl` is one this client can use: http://, a host name, IPv4 or [IPv6] address,
    // and a port from 1 to 65535.
    static bool IsUsableUrl(const std::string& baseUrl);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const std::string& BaseUrl() const;
    void Send(HttpRequest request, Done done);
    // Delivers the answers that came and the failures of requests past their time limit, in the
    // order they finished. Main thread only.
    void Pump();
    // Requests sent and not yet delivered.
    std::size_t Pending() const;

private:
    struct Impl;
    std::shared_ptr<Impl> _impl;
};

}  // namespace Engine::Services
