// The networked-session client: starts or joins a session on a region's session server, and keeps
// this peer's view of its players and networked objects.
//
// Everything runs on the main thread. Pump() once a frame services the connection and delivers every
// callback in the order the server sent its messages; Tick(deltaTime) at the fixed step pumps, runs
// each object's tick and sends this tick's property writes as one update. Nothing is called back
// from inside a call of the runner's own API: a start, a shutdown or a despawn asked for inside a
// callback shows its outcome at a later pump. Every failure of a start ends in a shutdown callback
// with a reason; a second Start while a session is under way is refused and leaves it alone.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/Wire.h"

namespace Engine {

// A region's session server, as the region directory lists it.
struct RegionAddress {
    std::string code;
    std::string address;  // "host:port"
};

struct RegionPing {
    std::string code;
    std::string address;
    int pingMs = 0;
};

// By ping, ascending; of equal pings the one listed first stays first.
void SortRegionsByPing(std::vector<RegionPing>& regions);

struct SessionStartArgs {
    int playerLimit = Wire::MAX_PLAYERS;
    int scene = -1;
    Wire::CustomProperties properties;
    std::optional<std::string> sessionName;  // none: random matching on the properties
    bool hidden = false;                     // not visible to random matching
    bool mayCreate = true;                   // false: a named session that does not exist is not made
    std::string fixedRegion;                 // empty: the directory's first region
};

struct NetworkCallbacks {
    std::function<void(PlayerId player)> playerJoined;
    std::function<void(PlayerId player)> playerLeft;
    std::function<void(NetworkObject& object)> spawned;
    // Before the object goes; its authority can still be asked.
    std::function<void(NetworkObject& object)> despawned;
    std::function<void(Wire::ShutdownReason reason)> shutdown;
    std::function<void(Wire::ShutdownReason reason)> disconnected;
    std::function<void(Wire::ShutdownReason reason)> connectFailed;
    std::function<void(const Wire::CustomProperties& properties)> sessionPropertiesChanged;
};

struct NetworkStats {
    uint64_t messagesSent = 0;
    uint64_t bytesSent = 0;
    uint64_t messagesReceived = 0;
    uint64_t bytesReceived = 0;
    uint64_t droppedRpcs = 0;
    uint64_t rejectedMessages = 0;
};

class NetworkRunner {
public:
    NetworkRunner();
    ~NetworkRunner();
    NetworkRunner(const NetworkRunner&) = delete;
    NetworkRunner& operator=(const NetworkRunner&) = delete;

    // The region directory; the first region is the default one.
    void SetRegions(std::vector<RegionAddress> regions);
    const std::vector<RegionAddress>& Regions() const { return _regions; }
    NetworkCallbacks& Callbacks() { return _callbacks; }

    Result<bool> Start(const SessionStartArgs& args);
    void Shutdown();
    void Pump();
    void Tick(float deltaTime);

    // Connecting, joining or in a session.
    bool IsActive() const { return _state != State::Idle; }
    // In a session (joined).
    bool IsRunning() const { return _state == State::Running; }
    PlayerId LocalPlayer() const { return _localPlayer; }
    const std::vector<PlayerId>& ActivePlayers() const { return _players; }
    const std::string& SessionName() const { return _sessionName; }
    const std::string& SessionRegion() const { return _sessionRegion; }
    uint32_t CurrentTick() const { return _tick; }
    float TickLength() const { return _tickLength; }

    const Wire::CustomProperties& SessionProperties() const { return _sessionProperties; }
    // Replaces the session's custom properties whole, for later matching.
    bool SetSessionProperties(const Wire::CustomProperties& properties);

    // Asks the server for a new object; this peer holds its authority. Returns the spawn's token
    // (echoed to no one else), 0 when refused (not running, or a declaration past the limits).
    uint32_t Spawn(const Wire::ObjectDeclaration& declaration);
    // The object the session has for this peer's spawn `token`, once it arrived.
    NetworkObject* FindSpawned(uint32_t token);
    // Declares scene-placed object `sceneId` (1 to 65535, the scene order); the first peer to
    // declare one holds its authority, later declarations are ignored by the server.
    bool RegisterSceneObject(NetworkId sceneId, const Wire::ObjectDeclaration& declaration);
    // By the object's authority, or by anyone for an object spawned with DESPAWN_BY_ID; false,
    // and nothing sent, otherwise.
    bool Despawn(NetworkId id);

    NetworkObject* Find(NetworkId id);
    // Every object of the session, by network id.
    std::vector<NetworkObject*> Objects();
    bool HasStateAuthority(NetworkId id) const;
    bool RequestStateAuthority(NetworkId id);
    bool ReleaseStateAuthority(NetworkId id);
    bool Rpc(NetworkId id, uint8_t index, Wire::RpcArgument argument = {});

    // Probes every region of the directory and calls `callback` at a pump with those that answered
    // within `timeout`, by ping, ties in the directory's order. An empty list when none answered.
    void QueryRegions(std::function<void(std::vector<RegionPing> regions)> callback,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    bool IsQueryingRegions() const { return _probe != nullptr; }

    const NetworkStats& Stats() const { return _stats; }

    // The "net" trace category: session events, authority changes, spawns and despawns with their
    // network ids, and once a second the messages and bytes sent and received.
    static constexpr const char* TRACE = "net";
    static void RegisterTrace();

private:
    friend class NetworkObject;
    enum class State { Idle, Connecting, Joining, Running };
    struct Connection;
    struct Probe;

    bool Send(const Wire::Bytes& bytes);
    void Service();
    void Dispatch(const Wire::Bytes& bytes);
    void HandleSpawned(Wire::SpawnedMessage message);
    void HandleRelayed(const Wire::RelayedMessage& message);
    void HandleRpc(const Wire::RpcDeliveredMessage& message);
    void Despawned(NetworkId id);
    void EndSession(Wire::ShutdownReason reason, bool disconnected, bool connectFailed);
    // Sends the writes not yet sent, so that what follows them on the wire comes after them.
    void SendWrites();
    void FireLocalChanges();
    void PumpProbe();
    void MarkDirty(NetworkObject& object, size_t index);
    void TraceTraffic();

    std::vector<RegionAddress> _regions;
    NetworkCallbacks _callbacks;
    State _state = State::Idle;
    std::unique_ptr<Connection> _connection;
    std::unique_ptr<Probe> _probe;
    Wire::StartMessage _start;
    std::optional<Wire::ShutdownReason> _pendingShutdown;
    bool _shutdownRequested = false;
    PlayerId _localPlayer = NO_PLAYER;
    std::vector<PlayerId> _players;
    std::string _sessionName;
    std::string _sessionRegion;
    Wire::CustomProperties _sessionProperties;
    std::map<NetworkId, std::unique_ptr<NetworkObject>> _objects;
    std::map<uint32_t, NetworkId> _spawnedByToken;
    std::vector<std::pair<NetworkId, size_t>> _dirty;
    std::vector<std::pair<NetworkId, size_t>> _localChanges;
    uint32_t _nextToken = 1;
    uint32_t _tick = 0;
    float _tickLength = 0;
    NetworkStats _stats;
    NetworkStats _tracedStats;
    std::chrono::steady_clock::time_point _tracedAt;
};

}  // namespace Engine
