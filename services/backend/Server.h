// The online services over HTTP: health, accounts, the cloud database (with the daily
// leaderboard's rules on its child), the analytics collector and the region directory of the
// session service, on one Storage.
//
// Every request is bounded: its body to MAX_BODY_BYTES (413 beyond) and to bodyTimeLimit from
// its first byte (408 beyond), each read and write to a few seconds, its JSON to a shallow nesting. Keys and tokens are kept only as hashes and are
// never written to the log, which gets one line per request (method, path, status, time, size).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetworkRunner.h"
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
    // From the first byte of a request to the last of its body.
    std::chrono::milliseconds bodyTimeLimit{10000};
    // Unix seconds now; the system clock when empty (tests set the day).
    std::function<std::int64_t()> clock;
};

class Server {
public:
    Server(Storage& storage, ServerSettings settings);
    // Without its store yet: give it with SetStorage before Run.
    explicit Server(ServerSettings settings);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds `host`:`port` (port 0: any free one) and returns the port, or -1 when it cannot.
    int Bind(const std::string& host, int port);
    // The region directory answered at GET /v1/regions (empty until set); call before Run, as the
    // session servers' ports are known only once they are bound. A session address on a wildcard
    // host (0.0.0.0) is answered with the address the request came in on, one the client reaches.
    void SetRegions(std::vector<Engine::RegionAddress> regions);
    // The store the requests are answered from; call before Run.
    void SetStorage(Storage& storage);
    // Answers requests until Stop; call after Bind. False at once without a store.
    bool Run();
    // Safe from any thread and from a signal's watcher; Run returns soon after.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

class SessionServer;

// The services in this process on loopback, answering from a thread of their own, with one
// region's session server beside them: what the game runs when no services address is given.
//
// A game can take the port at once and have the rest wait (the file, the session server and the
// serving are a few milliseconds it need not spend before its first screen): requests sent
// meanwhile wait in the port's queue and are answered once the services serve.
class EmbeddedServices {
public:
    static constexpr const char* REGION = "local";
    // Connections at once to the session server: the games of this machine, over loopback.
    static constexpr std::size_t MAX_PEERS = 64;

    // Opens the SQLite file `databasePath` and listens on 127.0.0.1 on a free port, the session
    // server on the same port number over UDP where it is free (else on another). Throws
    // StorageError when the file cannot be opened, std::runtime_error when no port can be bound.
    // Without a session server (no UDP port at all) the directory is empty and the rest serves.
    explicit EmbeddedServices(const std::string& databasePath);
    // Listens on the port and makes the file (throwing as above when either cannot be had), and
    // starts the rest on the services' thread once Start is called or `grace` has passed, whichever
    // comes first. Started()/Failure() tell how that went.
    EmbeddedServices(const std::string& databasePath, std::chrono::milliseconds grace);
    ~EmbeddedServices();
    EmbeddedServices(const EmbeddedServices&) = delete;
    EmbeddedServices& operator=(const EmbeddedServices&) = delete;

    // Starts now rather than at the end of the grace; returns at once. Does nothing once started.
    void Start();
    // Whether the start is over, well or not; without waiting.
    bool Started() const;
    // Why the start failed (the port is then closed and every request refused); empty while
    // starting or serving.
    std::string Failure() const;

    // "http://127.0.0.1:PORT"
    const std::string& BaseUrl() const { return _baseUrl; }
    // "127.0.0.1:PORT", empty without a session server; known once started.
    const std::string& SessionAddress() const { return _sessionAddress; }

private:
    // On the services' thread.
    void OpenAndServe();

    std::string _databasePath;
    std::unique_ptr<Storage> _storage;
    std::unique_ptr<SessionServer> _session;
    std::string _sessionAddress;
    std::unique_ptr<Server> _server;
    int _port = 0;
    std::string _baseUrl;
    struct Runner;
    std::unique_ptr<Runner> _runner;
};

}  // namespace Services
