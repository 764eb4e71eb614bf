// The session server of one region: matchmaker, relay and arbiter of state authority for sessions
// of up to three players, over ENet on one UDP port, which also answers the region round-trip probe.
//
// It trusts no peer: every message is bounded in size and rate and decoded with the protocol's
// limits, a peer that sends past its bounds, sends garbage or speaks before it has joined is cut
// off, and a write, despawn or release a peer is not entitled to is dropped and counted. It runs on
// a thread of its own (Start) or is polled by its owner (Open, then Poll); either way one thread
// does all the work, so it holds no locks but the counters.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Result.h"

namespace Services {

struct SessionServerOptions {
    std::string region = "local";  // answered to probes and named in each Joined
    size_t maxPeers = 4000;        // connections at once (ENet allows up to 4095)
    size_t maxSessions = 4000;
    // Per peer, refilled continuously; one second's worth may come at once.
    double messagesPerSecond = 600;
    double bytesPerSecond = 512 * 1024;
    // How long an unanswering peer keeps its place (it then leaves, as if it had disconnected).
    uint32_t peerTimeoutMs = 5000;
    // How long a connection may stay without joining a session before it is cut off.
    uint32_t joinTimeoutMs = 10000;
};

struct SessionServerStats {
    uint64_t sessions = 0;
    uint64_t peers = 0;
    uint64_t messagesReceived = 0;
    uint64_t bytesReceived = 0;
    uint64_t messagesSent = 0;
    uint64_t droppedWrites = 0;      // property writes from a peer without the object's authority
    uint64_t refusedOperations = 0;  // despawns, releases and calls a peer was not entitled to
    uint64_t deniedRequests = 0;     // authority requests for an object another peer holds
    uint64_t cutOffs = 0;
    uint64_t probesAnswered = 0;
    // UDP datagrams through the port (several messages may share one).
    uint64_t datagramsReceived = 0;
    uint64_t datagramsSent = 0;
};

class SessionServer {
public:
    explicit SessionServer(SessionServerOptions options = {});
    ~SessionServer();
    SessionServer(const SessionServer&) = delete;
    SessionServer& operator=(const SessionServer&) = delete;

    // Binds "host:port" (port 0: any free one) and returns the bound port; nothing runs until Poll.
    Engine::Result<uint16_t> Open(const std::string& address);
    // Open, then serve on a thread of the server's own until Stop.
    Engine::Result<uint16_t> Start(const std::string& address);
    // Serves what has arrived, waiting up to `timeoutMs` for the first event. Only without Start.
    void Poll(uint32_t timeoutMs);
    // Ends every session with the reason ServerClosing and closes the port. Safe to call twice.
    void Stop();

    uint16_t Port() const { return _port; }
    const std::string& Region() const;
    SessionServerStats Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::thread _thread;
    std::atomic<bool> _stopping{false};
    uint16_t _port = 0;
};

}  // namespace Services
