/*
 * Runs one client's side of an online session over ENet, from connecting to shutdown, plus the UDP
 * pings that rank regions. Start records a failure or opens the connection; the rest happens when
 * Pump or Tick is called, which receives messages, dispatches them to the object table and the
 * callbacks, and ends the session. Tick also runs the objects' tick handlers, sends queued writes
 * and then fires the local change handlers. Spawns, despawns and authority changes are requests:
 * the table changes when the server's message arrives. Loops that call out to the game keep ids
 * and look the objects up again.
 */
#include "engine/net/NetworkRunner.h"

#include <enet/enet.h>

#include <algorithm>
#include <mutex>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;
using Wire::ShutdownReason;

// How long a connection may go unanswered before it counts as lost (ENet's own timeouts).
constexpr enet_uint32 TIMEOUT_MINIMUM_MS = 2000;
constexpr enet_uint32 TIMEOUT_MAXIMUM_MS = 5000;
// UDP does not repeat a lost datagram, so a region that has not answered is asked again after this
// long.
constexpr auto PROBE_RESEND = std::chrono::milliseconds(250);
// Keeps one pump bounded whatever the server sends.
constexpr int MAX_EVENTS_PER_PUMP = 4096;

void InitialiseEnet() {
    // Shared by the runners of the process, so ENet is initialised once; a failure is logged and
    // not tried again.
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) Log::Error("net: the network layer could not be initialised");
    });
}

// Empty both for text that ParseHostPort refuses and for a host name that does not resolve. The
// lookup runs on the calling thread, which waits for it.
std::optional<ENetAddress> Resolve(const std::string& text) {
    auto hostPort = Wire::ParseHostPort(text);
    if (!hostPort) return std::nullopt;
    ENetAddress address{};
    if (enet_address_set_host(&address, hostPort->host.c_str()) != 0) return std::nullopt;
    address.port = hostPort->port;
    return address;
}

bool SameAddress(const ENetAddress& a, const ENetAddress& b) { return a.host == b.host && a.port == b.port; }

bool Tracing() { return Trace::Enabled(NetworkRunner::TRACE); }

std::string ReasonName(ShutdownReason reason) { return std::string(ToString(reason)); }

}  // namespace

void NetworkRunner::RegisterTrace() {
    Trace::Register(TRACE,
                    "online sessions: starts, joins, players joined and left, shutdowns with their reason, "
                    "authority changes, spawns and despawns with network ids, and each second the messages "
                    "and bytes sent and received");
}

struct NetworkRunner::Connection {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    // The peer belongs to the host, so it is disconnected before the host is destroyed. A peer
    // that ENet has already reported as disconnected was set to null in Service and is skipped.
    ~Connection() {
        if (peer) enet_peer_disconnect_now(peer, 0);
        if (host) {
            enet_host_flush(host);
            enet_host_destroy(host);
        }
    }
};

struct NetworkRunner::Probe {
    struct Target {
        RegionAddress region;
        ENetAddress address{};
        bool resolved = false;
        // Belongs to the latest request sent to this region; an answer with another nonce is
        // ignored.
        uint64_t nonce = 0;
        // Empty until the region answers. A target that has its ping is neither asked nor measured
        // again.
        std::optional<int> pingMs;
        Clock::time_point sentAt;
    };
    ENetSocket socket = ENET_SOCKET_NULL;
    std::vector<Target> targets;
    Clock::time_point deadline;
    Clock::time_point lastSend;
    std::function<void(std::vector<RegionPing>)> callback;
    std::mt19937_64 random{std::random_device{}()};
    ~Probe() {
        if (socket != ENET_SOCKET_NULL) enet_socket_destroy(socket);
    }
};

void SortRegionsByPing(std::vector<RegionPing>& regions) {
    // Stable, so regions with equal pings keep the order they came in: 40, 25, 40 becomes 25, then
    // the first 40, then the second.
    std::stable_sort(regions.begin(), regions.end(),
                     [](const RegionPing& a, const RegionPing& b) { return a.pingMs < b.pingMs; });
}

NetworkRunner::NetworkRunner() { InitialiseEnet(); }

NetworkRunner::~NetworkRunner() {
    // No callbacks from a destructor: the session just ends for the server as a disconnect.
    _objects.clear();
    _connection.reset();
}

void NetworkRunner::SetRegions(std::vector<RegionAddress> regions) { _regions = std::move(regions); }

// Success means that the attempt was taken up, not that it worked: the outcome comes through the
// callbacks while pumping. A failure result is kept for a runner that is still busy. The call may
// wait on a name lookup.
Result<bool> NetworkRunner::Start(const SessionStartArgs& args) {
    if (_state != State::Idle || _pendingShutdown) {
        return Result<bool>::Failure("net: a session is already under way on this runner; the start was refused");
    }
    _shutdownRequested = false;
    _start = Wire::StartMessage{};
    // Clamped before the narrowing cast, so 257 becomes 255 instead of wrapping to 1. The check
    // further down uses the caller's original number, so a clamped limit does not pass for a valid
    // one.
    _start.playerLimit = static_cast<uint8_t>(std::clamp(args.playerLimit, 0, 255));
    _start.scene = args.scene;
    _start.hasName = args.sessionName.has_value();
    _start.name = args.sessionName.value_or("");
    _start.hidden = args.hidden;
    _start.mayCreate = args.mayCreate;
    _start.region = args.fixedRegion;
    _start.properties = args.properties;

    if (Tracing()) {
        Trace::Emit(TRACE, "start",
                    {Field("name", _start.name), Field("named", _start.hasName), Field("region", args.fixedRegion),
                     Field("hidden", args.hidden), Field("may_create", args.mayCreate)});
    }
    // Every failure from here on is a shutdown at the next pump.
    _state = State::Connecting;
    _tracedAt = Clock::now();
    // The counters are not reset for a new session, so traffic is traced as the difference from
    // this snapshot.
    _tracedStats = _stats;
    bool propertiesOk = args.properties.size() <= Wire::MAX_CUSTOM_PROPERTIES &&
                        std::all_of(args.properties.begin(), args.properties.end(),
                                    [](const auto& entry) { return Wire::IsValidPropertyKey(entry.first); });
    // A session without a name is allowed, so the name is checked only when one was given; a name
    // given as empty text does go through the check.
    if (args.playerLimit < 1 || args.playerLimit > Wire::MAX_PLAYERS || !propertiesOk ||
        (_start.hasName && !Wire::IsValidSessionName(_start.name))) {
        _pendingShutdown = ShutdownReason::InvalidArguments;
        return Result<bool>::Success(true);
    }
    const RegionAddress* region = nullptr;
    // An empty code states no preference and takes the first region, so the order of the list
    // given to SetRegions matters. If two entries share the wanted code, the later one wins, as
    // the search does not stop at a match.
    if (args.fixedRegion.empty()) {
        region = _regions.empty() ? nullptr : &_regions.front();
    } else if (Wire::IsValidRegion(args.fixedRegion)) {
        for (const auto& candidate : _regions) {
            if (candidate.code == args.fixedRegion) region = &candidate;
        }
    }
    // An empty region list, an invalid or unknown code and an address that does not resolve all
    // end up here as no address, and so as InvalidRegion.
    std::optional<ENetAddress> address = region ? Resolve(region->address) : std::nullopt;
    if (!address) {
        _pendingShutdown = ShutdownReason::InvalidRegion;
        return Result<bool>::Success(true);
    }
    // The region is named to the server only when the player fixed one: the server then confirms
    // it serves that region, and a stale directory cannot put a keyed join elsewhere.
    _connection = std::make_unique<Connection>();
    // Passing no local address makes a client host: one peer, one channel, no bandwidth limits.
    // With a single channel and reliable packets, messages arrive in the order they were sent,
    // which the send order in SendWrites' callers relies on.
    _connection->host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (_connection->host) {
        _connection->host->maximumPacketSize = Wire::MAX_SERVER_MESSAGE_BYTES;
        // This only begins the handshake. The protocol version travels with it, and the outcome
        // arrives as an event in Service.
        _connection->peer = enet_host_connect(_connection->host, &*address, 1, Wire::PROTOCOL_VERSION);
    }
    // Catches a failed host as well, since the peer then stayed null.
    if (!_connection->peer) {
        _connection.reset();
        _pendingShutdown = ShutdownReason::Error;
        return Result<bool>::Success(true);
    }
    // Zero keeps ENet's default retry limit. With the bounds of 2000 and 5000 ms, a link on which
    // nothing is acknowledged is given up after about five seconds at the latest.
    enet_peer_timeout(_connection->peer, 0, TIMEOUT_MINIMUM_MS, TIMEOUT_MAXIMUM_MS);
    return Result<bool>::Success(true);
}

// Raises a flag that the next Pump acts on, so a callback or handler can ask for a shutdown
// without objects vanishing under it. On an idle runner it does nothing, and so cannot end a later
// session.
void NetworkRunner::Shutdown() {
    if (_state != State::Idle) _shutdownRequested = true;
}

bool NetworkRunner::Send(const Wire::Bytes& bytes) {
    // Joining is let through because the start message itself is sent in that state.
    if (!_connection || !_connection->peer || _state == State::Idle || _state == State::Connecting) return false;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes over the packet when the send succeeds; after a failure it still belongs to this
    // function and must be freed here.
    if (!packet || enet_peer_send(_connection->peer, 0, packet) != 0) {
        if (packet) enet_packet_destroy(packet);
        return false;
    }
    ++_stats.messagesSent;
    _stats.bytesSent += bytes.size();
    return true;
}

void NetworkRunner::Pump() {
    // Comes before the idle check so that regions can be pinged while no session exists.
    PumpProbe();
    if (_state == State::Idle) return;
    // An explicit request wins over a stored failure: a game that calls Shutdown right after a
    // Start with a bad region hears Ok, and no connect failure.
    if (_shutdownRequested) {
        _shutdownRequested = false;
        EndSession(ShutdownReason::Ok, false, false);
        return;
    }
    if (_pendingShutdown) {
        ShutdownReason reason = *_pendingShutdown;
        // Invalid arguments are told through the shutdown callback without connectFailed; a bad
        // region or a failed ENet setup reports both.
        EndSession(reason, false, reason == ShutdownReason::InvalidRegion || reason == ShutdownReason::Error);
        return;
    }
    Service();
    if (Tracing() && Clock::now() - _tracedAt >= std::chrono::seconds(1)) TraceTraffic();
}

// Reports what was added since the previous report: with 470 messages sent then and 500 now, it
// traces 30. EndSession calls it once more for the time left over.
void NetworkRunner::TraceTraffic() {
    Trace::Emit(TRACE, "traffic",
                {Field("sent_messages", _stats.messagesSent - _tracedStats.messagesSent),
                 Field("sent_bytes", _stats.bytesSent - _tracedStats.bytesSent),
                 Field("received_messages", _stats.messagesReceived - _tracedStats.messagesReceived),
                 Field("received_bytes", _stats.bytesReceived - _tracedStats.bytesReceived)});
    _tracedStats = _stats;
    _tracedAt = Clock::now();
}

void NetworkRunner::Service() {
    ENetEvent event;
    // Both conditions are tested again each round, because handling an event can end the session
    // and destroy the host.
    for (int i = 0; i < MAX_EVENTS_PER_PUMP && _connection && _state != State::Idle; ++i) {
        // A timeout of zero takes what is there without waiting. Zero means nothing is left and a
        // negative result is an error; both end this pump's loop.
        if (enet_host_service(_connection->host, &event, 0) <= 0) break;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // The state has to change before the send, as Send refuses while Connecting.
                _state = State::Joining;
                Send(Wire::Encode(_start));
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                // Copied so that the packet can be freed before Dispatch, which may end the
                // session and destroy the host.
                Wire::Bytes bytes(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                ++_stats.messagesReceived;
                _stats.bytesReceived += bytes.size();
                Dispatch(bytes);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                // ENet has already reset this peer; null keeps the destructor of Connection from
                // disconnecting it again.
                _connection->peer = nullptr;
                // Before the handshake completes, a disconnect is a failed connect, told as
                // ConnectionTimeout through connectFailed. Afterwards it is a lost session, told
                // as Disconnected. The state is read now because EndSession resets it.
                bool connecting = _state == State::Connecting;
                EndSession(connecting ? ShutdownReason::ConnectionTimeout : ShutdownReason::Disconnected, !connecting,
                           connecting);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        // A callback asked for a shutdown: the rest waits for the next pump, which performs it.
        if (_shutdownRequested) break;
    }
    // Sends what was queued during this pump right away instead of leaving it for the next service
    // call.
    if (_connection) enet_host_flush(_connection->host);
}

void NetworkRunner::Dispatch(const Wire::Bytes& bytes) {
    using Wire::MessageType;
    auto type = Wire::PeekType(bytes);
    // Stays false for a message that does not decode, comes in the wrong state or has an unhandled
    // type, and so leads to the reject at the end. A well-formed message about an object this peer
    // does not have leaves it true and is passed over quietly.
    bool ok = false;
    auto reject = [&] {
        ++_stats.rejectedMessages;
        Log::Warning("net: a malformed message from the session server was ignored");
    };
    if (!type) {
        reject();
        return;
    }
    // Until the join is confirmed there is no local player id, so authority could not be judged
    // for objects that arrive earlier.
    if (_state == State::Joining && *type != MessageType::Joined && *type != MessageType::Shutdown) {
        reject();
        return;
    }
    switch (*type) {
        case MessageType::Joined: {
            Wire::JoinedMessage m;
            // A second Joined while running fails the state test and is rejected, so the player id
            // and the tick count are not reset in mid-session.
            if ((ok = Wire::Decode(bytes, m) && _state == State::Joining)) {
                _state = State::Running;
                _localPlayer = m.player;
                _sessionName = m.sessionName;
                _sessionRegion = m.region;
                _sessionProperties = m.properties;
                _players.clear();
                _tick = 0;
                if (Tracing()) {
                    Trace::Emit(TRACE, "joined",
                                {Field("session", _sessionName), Field("region", _sessionRegion),
                                 Field("player", _localPlayer)});
                }
            }
            break;
        }
        case MessageType::PlayerJoined: {
            Wire::PlayerMessage m;
            if ((ok = Wire::Decode(bytes, m))) {
                // A repeated announcement adds no second entry, though the callback does run
                // again.
                if (std::find(_players.begin(), _players.end(), m.player) == _players.end()) {
                    _players.push_back(m.player);
                }
                if (Tracing()) Trace::Emit(TRACE, "player_joined", {Field("player", m.player)});
                if (_callbacks.playerJoined) _callbacks.playerJoined(m.player);
            }
            break;
        }
        case MessageType::PlayerLeft: {
            Wire::PlayerMessage m;
            if ((ok = Wire::Decode(bytes, m))) {
                std::erase(_players, m.player);
                for (auto& [id, object] : _objects) {
                    // The leaver's id stays in place, so StateAuthority still names it. The flags
                    // are set before the playerLeft callback, which can therefore look for the
                    // objects left behind and request them.
                    if (object->_authority == m.player) object->_authorityLeft = true;
                }
                if (Tracing()) Trace::Emit(TRACE, "player_left", {Field("player", m.player)});
                if (_callbacks.playerLeft) _callbacks.playerLeft(m.player);
            }
            break;
        }
        case MessageType::Spawned: {
            Wire::SpawnedMessage m;
            if ((ok = Wire::Decode(bytes, m))) HandleSpawned(std::move(m));
            break;
        }
        case MessageType::Despawned: {
            Wire::ObjectIdMessage m;
            if ((ok = Wire::Decode(bytes, m) && bytes[0] == static_cast<uint8_t>(MessageType::Despawned))) {
                Despawned(m.id);
            }
            break;
        }
        case MessageType::AuthorityChanged: {
            Wire::AuthorityMessage m;
            if ((ok = Wire::Decode(bytes, m))) {
                auto it = _objects.find(m.id);
                if (it != _objects.end()) {
                    NetworkObject& object = *it->second;
                    // Read before the fields change, so that a loss of authority can be told from
                    // a change between other peers.
                    bool had = object.HasStateAuthority();
                    object._authority = m.authority;
                    object._authorityLeft = false;
                    // Whoever received the authority, the request in flight is over and this peer
                    // may ask again.
                    object._requestPending = false;
                    if (Tracing()) {
                        Trace::Emit(TRACE, "authority", {Field("id", m.id), Field("player", m.authority)});
                    }
                    if (had && !object.HasStateAuthority()) {
                        // Writes not yet sent would be refused by the server now.
                        std::fill(object._dirty.begin(), object._dirty.end(), false);
                        // Flags and queue are cleared together: a flag left set without its queue
                        // entry would make MarkDirty skip the later writes of that property.
                        std::erase_if(_dirty, [&](const auto& entry) { return entry.first == m.id; });
                    }
                    if (object._authorityHandler) object._authorityHandler(object);
                }
            }
            break;
        }
        case MessageType::AuthorityDenied: {
            Wire::ObjectIdMessage m;
            if ((ok = Wire::Decode(bytes, m))) {
                auto it = _objects.find(m.id);
                // A denial runs no callback; it just lets the next request go out.
                if (it != _objects.end()) it->second->_requestPending = false;
            }
            break;
        }
        case MessageType::Relayed: {
            Wire::RelayedMessage m;
            if ((ok = Wire::Decode(bytes, m))) HandleRelayed(m);
            break;
        }
        case MessageType::RpcDelivered: {
            Wire::RpcDeliveredMessage m;
            if ((ok = Wire::Decode(bytes, m))) HandleRpc(m);
            break;
        }
        case MessageType::CustomPropertiesChanged: {
            Wire::SetCustomPropertiesMessage m;
            if ((ok = Wire::Decode(bytes, m))) {
                _sessionProperties = m.properties;
                if (_callbacks.sessionPropertiesChanged) _callbacks.sessionPropertiesChanged(_sessionProperties);
            }
            break;
        }
        case MessageType::Shutdown: {
            Wire::ShutdownMessage m;
            if ((ok = Wire::Decode(bytes, m))) {
                // The server ending a session counts as a disconnect when the session was running
                // and the reason is not Ok. GameIsFull and GameNotFound answer a start, so they
                // come through the shutdown callback without the disconnected one.
                bool lost = _state == State::Running && m.reason != ShutdownReason::Ok;
                bool ofStart = m.reason == ShutdownReason::GameIsFull || m.reason == ShutdownReason::GameNotFound;
                EndSession(m.reason, lost && !ofStart, false);
            }
            break;
        }
        default:
            break;
    }
    if (!ok) reject();
}

void NetworkRunner::HandleSpawned(Wire::SpawnedMessage m) {
    // Refuses the reserved id, an id in use and a full table. Replacing an object in use would
    // leave the game's references to it dangling.
    if (m.id == Wire::NO_OBJECT || _objects.contains(m.id) || _objects.size() >= Wire::MAX_OBJECTS_PER_SESSION) {
        ++_stats.rejectedMessages;
        return;
    }
    // Plain new, because the constructor is private: the runner is a friend, but std::make_unique
    // is not.
    auto object = std::unique_ptr<NetworkObject>(new NetworkObject(*this, m.id, std::move(m.declaration)));
    object->_authority = m.authority;
    object->_authorityLeft = m.authorityLeft;
    NetworkObject& ref = *object;
    _objects.emplace(m.id, std::move(object));
    // Recorded before the spawned callback, so FindSpawned already works inside it. Zero is not a
    // token that Spawn hands out.
    if (m.token != 0) _spawnedByToken[m.token] = m.id;
    if (Tracing()) {
        Trace::Emit(TRACE, "spawned",
                    {Field("id", m.id), Field("template", ref.Template()), Field("authority", m.authority),
                     Field("snapshot", m.hasValues)});
    }
    if (_callbacks.spawned) _callbacks.spawned(ref);
    if (!m.hasValues) return;
    // A late joiner's snapshot: each value that differs from the declared default is a change,
    // seen after the spawned callback has had its chance to listen for it.
    for (size_t i = 0; i < m.values.size(); ++i) {
        // Looked up again each round, as the spawned callback or a change handler may have led to
        // the object's removal.
        auto it = _objects.find(m.id);
        if (it == _objects.end()) return;
        NetworkObject& current = *it->second;
        if (Wire::SameValue(current._values[i], m.values[i])) continue;
        // Stored just before its own handler runs, so that handler does not yet see later values:
        // if properties 0 and 2 differ, the handler of 0 still reads the old value of 2.
        current._values[i] = std::move(m.values[i]);
        auto handler = current._changeHandlers.find(i);
        if (handler != current._changeHandlers.end()) handler->second(current);
    }
}

// Applies the entries in message order, so a handler sees the entries up to its own. An unknown
// object is passed over, a wrong index or shape is counted as rejected, and in both cases the rest
// of the update still applies.
void NetworkRunner::HandleRelayed(const Wire::RelayedMessage& m) {
    for (const auto& entry : m.update.entries) {
        auto it = _objects.find(entry.id);
        if (it == _objects.end()) continue;
        NetworkObject& object = *it->second;
        if (entry.property >= object._values.size() || !Wire::SameShape(object._values[entry.property], entry.value)) {
            ++_stats.rejectedMessages;
            continue;
        }
        if (Wire::SameValue(object._values[entry.property], entry.value)) continue;
        object._values[entry.property] = entry.value;
        auto handler = object._changeHandlers.find(entry.property);
        if (handler != object._changeHandlers.end()) handler->second(object);
    }
}

void NetworkRunner::HandleRpc(const Wire::RpcDeliveredMessage& m) {
    auto it = _objects.find(m.call.target);
    // A call that arrives after this peer lost the object's authority is dropped.
    if (it == _objects.end() || !it->second->HasStateAuthority()) {
        ++_stats.droppedRpcs;
        return;
    }
    NetworkObject& object = *it->second;
    // A call without a handler for its index is ignored and does not count as dropped.
    auto handler = object._rpcHandlers.find(m.call.index);
    if (handler != object._rpcHandlers.end()) handler->second(object, m.call.argument, m.from);
}

void NetworkRunner::Despawned(NetworkId id) {
    auto it = _objects.find(id);
    if (it == _objects.end()) return;
    if (Tracing()) Trace::Emit(TRACE, "despawned", {Field("id", id), Field("template", it->second->Template())});
    // Runs while the object is still in the table, so the callback can read its last values.
    if (_callbacks.despawned) _callbacks.despawned(*it->second);
    // The callback may have ended the session and cleared the objects already.
    it = _objects.find(id);
    if (it == _objects.end()) return;
    // Were the id used again, entries left in these two lists would be taken for the new object's.
    std::erase_if(_dirty, [&](const auto& entry) { return entry.first == id; });
    std::erase_if(_spawnedByToken, [&](const auto& entry) { return entry.second == id; });
    _objects.erase(it);
}

// Calls the callbacks first, then resets the session, and calls shutdown last. Start is refused
// from within disconnected, connectFailed and despawned, because the state is not yet Idle; from
// the shutdown callback it is accepted, because by then nothing of the old session remains.
void NetworkRunner::EndSession(ShutdownReason reason, bool disconnected, bool connectFailed) {
    if (_state == State::Idle) return;
    if (Tracing()) {
        if (disconnected) Trace::Emit(TRACE, "disconnected", {Field("reason", ReasonName(reason))});
        if (connectFailed) Trace::Emit(TRACE, "connect_failed", {Field("reason", ReasonName(reason))});
    }
    if (disconnected && _callbacks.disconnected) _callbacks.disconnected(reason);
    if (connectFailed && _callbacks.connectFailed) _callbacks.connectFailed(reason);
    // Objects go with the session; each despawn callback can still tell whether this peer held it.
    std::vector<NetworkId> ids;
    // The ids are copied because a despawned callback could change the table during the walk.
    for (const auto& [id, object] : _objects) ids.push_back(id);
    for (NetworkId id : ids) {
        auto it = _objects.find(id);
        if (it != _objects.end() && _callbacks.despawned) _callbacks.despawned(*it->second);
    }
    _state = State::Idle;
    _objects.clear();
    _spawnedByToken.clear();
    _dirty.clear();
    _localChanges.clear();
    _players.clear();
    _localPlayer = NO_PLAYER;
    _connection.reset();
    _pendingShutdown.reset();
    // Drops a request made by one of the callbacks above: this session is already over, and the
    // next one must not inherit it.
    _shutdownRequested = false;
    if (Tracing()) {
        TraceTraffic();
        Trace::Emit(TRACE, "shutdown", {Field("reason", ReasonName(reason))});
    }
    if (_callbacks.shutdown) _callbacks.shutdown(reason);
}

// Pumps first, so tick handlers work with the newest values from other peers, then sends this
// tick's writes and tells the local handlers. The count starts from zero at the join, so the first
// tick is 1.
void NetworkRunner::Tick(float deltaTime) {
    Pump();
    if (_state != State::Running) return;
    ++_tick;
    _tickLength = deltaTime;
    std::vector<NetworkId> ids;
    ids.reserve(_objects.size());
    for (const auto& [id, object] : _objects) ids.push_back(id);
    for (NetworkId id : ids) {
        auto it = _objects.find(id);
        if (it != _objects.end() && it->second->_tickHandler) it->second->_tickHandler(*it->second, deltaTime);
        // Shutdown() leaves the state alone, so a tick whose handler asks for it still completes
        // and sends its writes; the session ends at the next Pump.
        if (_state != State::Running) return;
    }
    SendWrites();
    FireLocalChanges();
    if (_connection) enet_host_flush(_connection->host);
}

// Keeps one queue entry per property between two sends: writing 1, 2 and 3 sends 3 once, at the
// place of the first write. Set has already checked the index.
void NetworkRunner::MarkDirty(NetworkObject& object, size_t index) {
    if (object._dirty[index]) return;
    object._dirty[index] = true;
    _dirty.emplace_back(object._id, index);
}

// Runs at the end of each completed tick, and earlier when a despawn, release or remote call must
// not overtake the writes made before it.
void NetworkRunner::SendWrites() {
    if (_dirty.empty()) return;
    // The writes leave as updates within the message bound; the authority sees its own changes
    // at the end of the tick, in the order it made them.
    auto dirty = std::move(_dirty);
    _dirty.clear();
    Wire::UpdateMessage update;
    update.tick = _tick;
    size_t bytes = 16;
    auto send = [&] {
        if (!update.entries.empty()) Send(Wire::Encode(update));
        update.entries.clear();
        bytes = 16;
    };
    for (const auto& [id, index] : dirty) {
        auto it = _objects.find(id);
        if (it == _objects.end()) continue;
        NetworkObject& object = *it->second;
        // Cleared so that a later write in the same tick is queued again. A property sent twice in
        // one tick is then listed twice for FireLocalChanges, and its handler runs twice with the
        // final value.
        object._dirty[index] = false;
        const Wire::PropertyValue& value = object._values[index];
        const auto* array = std::get_if<Wire::IntArray>(&value);
        // An estimate of the entry's size: 20 for a single value, and 20 + 2 + 40 = 62 for an
        // array of ten ints. Two single values and that array bring an update to 16 + 20 + 20 + 62
        // = 118.
        size_t size = 8 + 12 + (array ? 2 + 4 * array->size() : 0);
        // Checked before the entry is added: what has been gathered goes out and the entry begins
        // a new update.
        if (bytes + size > Wire::MAX_CLIENT_MESSAGE_BYTES || update.entries.size() == Wire::MAX_UPDATE_ENTRIES) send();
        update.entries.push_back({id, static_cast<uint8_t>(index), value});
        bytes += size;
        // Noted for early sends too, whose change handlers still wait for the end of the tick.
        _localChanges.emplace_back(id, index);
    }
    send();
}

// Works on a list moved out of the member. A write made by a handler is queued for a later send
// and has its own handler called after that, so two handlers that write each other's property
// cannot loop within one tick.
void NetworkRunner::FireLocalChanges() {
    auto changes = std::move(_localChanges);
    _localChanges.clear();
    for (const auto& [id, index] : changes) {
        auto it = _objects.find(id);
        if (it == _objects.end()) continue;
        auto handler = it->second->_changeHandlers.find(index);
        if (handler != it->second->_changeHandlers.end()) handler->second(*it->second);
        if (_state != State::Running) return;
    }
}

// True means that the message was queued. The local copy changes when the server's
// CustomPropertiesChanged arrives.
bool NetworkRunner::SetSessionProperties(const Wire::CustomProperties& properties) {
    if (_state != State::Running || properties.size() > Wire::MAX_CUSTOM_PROPERTIES) return false;
    for (const auto& [key, value] : properties) {
        if (!Wire::IsValidPropertyKey(key)) return false;
    }
    return Send(Wire::Encode(Wire::SetCustomPropertiesMessage{properties}));
}

namespace {

bool FitsClientMessage(const Wire::Bytes& bytes) { return bytes.size() <= Wire::MAX_CLIENT_MESSAGE_BYTES; }

}  // namespace

// Returns a token, not an object: the object appears when the server's Spawned message arrives,
// and FindSpawned then finds it by this token.
uint32_t NetworkRunner::Spawn(const Wire::ObjectDeclaration& declaration) {
    if (_state != State::Running || !Wire::IsValidDeclaration(declaration)) return 0;
    uint32_t token = _nextToken++;
    // Zero tells the caller of a failure, so a counter that wraps moves on to 1.
    if (_nextToken == 0) _nextToken = 1;
    Wire::Bytes bytes = Wire::Encode(Wire::SpawnMessage{token, declaration});
    if (!FitsClientMessage(bytes)) {
        Log::Warning("net: an object too large to spawn (" + declaration.templateName + ") was refused");
        return 0;
    }
    return Send(bytes) ? token : 0;
}

// Null until the Spawned message with this token has arrived, and again once the object is
// despawned.
NetworkObject* NetworkRunner::FindSpawned(uint32_t token) {
    auto it = _spawnedByToken.find(token);
    return it == _spawnedByToken.end() ? nullptr : Find(it->second);
}

bool NetworkRunner::RegisterSceneObject(NetworkId sceneId, const Wire::ObjectDeclaration& declaration) {
    if (_state != State::Running || sceneId == Wire::NO_OBJECT || sceneId >= Wire::SCENE_ID_LIMIT ||
        !Wire::IsValidDeclaration(declaration)) {
        return false;
    }
    // An id already in the table counts as registered and nothing is sent. Until the object
    // arrives, a repeated call sends the message again.
    if (_objects.contains(sceneId)) return true;
    Wire::Bytes bytes = Wire::Encode(Wire::RegisterSceneObjectMessage{sceneId, declaration});
    return FitsClientMessage(bytes) && Send(bytes);
}

bool NetworkRunner::Despawn(NetworkId id) {
    NetworkObject* object = Find(id);
    // The server would refuse it: only the authority, or anyone for an object that allows it.
    if (_state != State::Running || !object ||
        !(object->HasStateAuthority() || (object->Flags() & Wire::DESPAWN_BY_ID))) {
        return false;
    }
    // Pending writes go ahead of the despawn, since afterwards there may be no object left to
    // apply them to. The object stays in this table until the Despawned message comes back.
    SendWrites();
    return Send(Wire::Encode(Wire::MessageType::Despawn, Wire::ObjectIdMessage{id}));
}

NetworkObject* NetworkRunner::Find(NetworkId id) {
    auto it = _objects.find(id);
    return it == _objects.end() ? nullptr : it->second.get();
}

// The runner keeps ownership: a pointer is good until its object is despawned or the session ends.
std::vector<NetworkObject*> NetworkRunner::Objects() {
    std::vector<NetworkObject*> objects;
    objects.reserve(_objects.size());
    for (auto& [id, object] : _objects) objects.push_back(object.get());
    return objects;
}

bool NetworkRunner::HasStateAuthority(NetworkId id) const {
    auto it = _objects.find(id);
    return it != _objects.end() && it->second->HasStateAuthority();
}

// True covers three cases: authority already held, a request still unanswered, and a request just
// sent. The grant itself is told by the object's authority handler.
bool NetworkRunner::RequestStateAuthority(NetworkId id) {
    NetworkObject* object = Find(id);
    if (_state != State::Running || !object) return false;
    if (object->HasStateAuthority()) return true;
    // One request in flight at a time: the server answers each, granted or denied.
    if (object->_requestPending) return true;
    // If the send fails the flag stays false, so a later call can try again.
    object->_requestPending = Send(Wire::Encode(Wire::MessageType::RequestAuthority, Wire::ObjectIdMessage{id}));
    return object->_requestPending;
}

bool NetworkRunner::ReleaseStateAuthority(NetworkId id) {
    NetworkObject* object = Find(id);
    if (_state != State::Running || !object || !object->HasStateAuthority()) return false;
    // The writes must leave while the server still counts this peer as the authority. Locally the
    // authority is kept until AuthorityChanged arrives.
    SendWrites();
    return Send(Wire::Encode(Wire::MessageType::ReleaseAuthority, Wire::ObjectIdMessage{id}));
}

bool NetworkRunner::Rpc(NetworkId id, uint8_t index, Wire::RpcArgument argument) {
    NetworkObject* object = Find(id);
    if (_state != State::Running || !object || index > Wire::MAX_RPC_INDEX) {
        ++_stats.droppedRpcs;
        return false;
    }
    // On the authority the handler runs inside this call, with the local player as caller. The
    // result is true even when no handler is set.
    if (object->HasStateAuthority()) {
        auto handler = object->_rpcHandlers.find(index);
        if (handler != object->_rpcHandlers.end()) handler->second(*object, argument, _localPlayer);
        return true;
    }
    // The writes made before the call reach every peer before it.
    SendWrites();
    return Send(Wire::Encode(Wire::RpcMessage{id, index, std::move(argument)}));
}

// Prepares the probe, while PumpProbe sends, receives and finally calls back. The timeout counts
// from before the addresses are resolved, so slow name lookups use some of it up.
void NetworkRunner::QueryRegions(std::function<void(std::vector<RegionPing>)> callback,
                                 std::chrono::milliseconds timeout) {
    auto probe = std::make_unique<Probe>();
    probe->callback = std::move(callback);
    probe->deadline = Clock::now() + timeout;
    probe->socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    // Non-blocking, so the receive loop in PumpProbe ends when nothing is waiting instead of
    // holding up the caller.
    if (probe->socket != ENET_SOCKET_NULL) enet_socket_set_option(probe->socket, ENET_SOCKOPT_NONBLOCK, 1);
    for (const auto& region : _regions) {
        Probe::Target target;
        target.region = region;
        // An entry with an invalid code or address stays in the list unresolved: it is not asked
        // and is missing from the result.
        if (Wire::IsValidRegion(region.code)) {
            if (auto address = Resolve(region.address)) {
                target.address = *address;
                target.resolved = true;
            }
        }
        probe->targets.push_back(std::move(target));
    }
    // A second query replaces the first, whose callback never runs.
    _probe = std::move(probe);
    // A time at the clock's zero point makes the first pump find a send due.
    _probe->lastSend = Clock::time_point{};
}

void NetworkRunner::PumpProbe() {
    if (!_probe) return;
    Probe& probe = *_probe;
    Clock::time_point now = Clock::now();
    bool pending = false;
    // Without a socket nothing is pending, so the callback gets an empty list at the next pump.
    if (probe.socket != ENET_SOCKET_NULL) {
        // One byte more than the longest reply, so a datagram one byte too long is not cut down to
        // an acceptable length.
        uint8_t data[Wire::MAX_PROBE_REPLY_BYTES + 1];
        // Bounds the datagrams read in one pump, however many are waiting.
        for (int i = 0; i < 256; ++i) {
            ENetAddress from{};
            ENetBuffer buffer{data, sizeof data};
            int received = enet_socket_receive(probe.socket, &from, &buffer, 1);
            if (received <= 0) break;
            auto reply = Wire::DecodeProbeReply(std::span<const uint8_t>(data, static_cast<size_t>(received)));
            if (!reply) continue;
            for (auto& target : probe.targets) {
                // An answer counts once, and only if nonce, sender and region code match, so a
                // stray or repeated datagram changes nothing.
                if (target.resolved && !target.pingMs && target.nonce == reply->nonce &&
                    SameAddress(target.address, from) && target.region.code == reply->region) {
                    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - target.sentAt);
                    // Rounds to the nearest millisecond: 12499 microseconds give 12, and 12500
                    // give 13.
                    target.pingMs = static_cast<int>((elapsed.count() + 500) / 1000);
                }
            }
        }
        bool resend = now - probe.lastSend >= PROBE_RESEND;
        // Runs after the answers are read, because a resend replaces the nonce that a waiting
        // answer must match.
        for (auto& target : probe.targets) {
            if (!target.resolved || target.pingMs) continue;
            pending = true;
            if (resend) {
                // Each send has its own nonce, so a late answer to a lost one cannot shorten the ping.
                target.nonce = probe.random();
                Wire::Bytes request = Wire::EncodeProbeRequest(target.nonce);
                ENetBuffer buffer{request.data(), request.size()};
                enet_socket_send(probe.socket, &target.address, &buffer, 1);
                target.sentAt = now;
            }
        }
        if (resend) probe.lastSend = now;
    }
    // With three regions and one of them silent, the callback comes at the deadline with the other
    // two. When no region is left to wait for, it comes at once.
    if (pending && now < probe.deadline) return;
    std::vector<RegionPing> regions;
    for (const auto& target : probe.targets) {
        if (target.pingMs) regions.push_back({target.region.code, target.region.address, *target.pingMs});
    }
    SortRegionsByPing(regions);
    // Moved out before the probe is destroyed. The probe is gone before the callback runs, so the
    // callback can begin a new query without having it wiped out here.
    auto callback = std::move(probe.callback);
    _probe.reset();
    if (callback) callback(std::move(regions));
}

}  // namespace Engine
