// The online services over HTTP: health, accounts, the cloud database (with the daily
// leaderboard's rules on its child) and the analytics collector, on one Storage.
//
// Every request is bounded: its body to MAX_BODY_BYTES (413 beyond), reading and writing it to
// a few seconds, its JSON to a shallow nesting. Keys and tokens are kept only as hashes and are
// never written to the log, which gets one line per request (method, path, status, time, size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/backend/Storage.h"

namespace Services {

inline constexpr std::size_t MAX_BODY_BYTES = 256 * 1024;
inline constexpr std::size_t MAX_EVENTS_PER_BATCH = 1000;

struct ServerSettings {
    std::string leaderboardChild = "leaderboard";
    // Threads answering; a kept-alive connection holds one while it is open.
    std::size_t threads = 16;
    // One line per request; none when empty.
    std::function<void(const std::string& line)> log;
    // Unix seconds now; the system clock when empty (tests set the day).
    std::function<std::int64_t()> clock;
};

class Server {
public:
    Server(Storage& storage, ServerSettings settings);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds `host`:`port` (port 0: any free one) and returns the port, or -1 when it cannot.
    int Bind(const std::string& host, int port);
    // Answers requests until Stop; call after Bind.
    bool Run();
    // Safe from any thread and from a signal's watcher; Run returns soon after.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// The services in this process on loopback, answering from a thread of their own: what the game
// runs when no services address is given.
class EmbeddedServices {
public:
    // Opens the SQLite file `databasePath` and listens on 127.0.0.1 on a free port. Throws
    // StorageError when the file cannot be opened, std::runtime_error when no port can be bound.
    explicit EmbeddedServices(const std::string& databasePath);
    ~EmbeddedServices();
    EmbeddedServices(const EmbeddedServices&) = delete;
    EmbeddedServices& operator=(const EmbeddedServices&) = delete;

    // "http://127.0.0.1:PORT"
    const std::string& BaseUrl() const { return _baseUrl; }

private:
    std::unique_ptr<Storage> _storage;
    std::unique_ptr<Server> _server;
    std::string _baseUrl;
    struct Runner;
    std::unique_ptr<Runner> _runner;
};

}  // namespace Services
