#include "services/session/SessionServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Wire.h"

namespace Services {

using namespace Engine::Wire;

namespace {

using Clock = std::chrono::steady_clock;

// Events served in one poll, so that a flood cannot keep the loop from its owner.
constexpr int MAX_EVENTS_PER_POLL = 20000;
// ENet's own reassembly bound: nothing larger is even buffered. Our own, smaller bound cuts off.
constexpr size_t ENET_PACKET_BOUND = 2 * MAX_CLIENT_MESSAGE_BYTES;
constexpr size_t ENET_WAITING_BOUND = 256 * 1024;
constexpr int SOCKET_BUFFER_BYTES = 4 * 1024 * 1024;
// A service that read at least this many datagrams is followed by another at once: more is
// likely waiting.
constexpr int BUSY_ROUND_DATAGRAMS = 16;
// Probe answers a second, all peers together: the port must not become a reflector.
constexpr double PROBES_PER_SECOND = 2000;

struct Peer;

struct Object {
    ObjectDeclaration declaration;
    std::vector<PropertyValue> values;
    PlayerId authority = NO_PLAYER;
    bool authorityLeft = false;
};

struct Session {
    uint32_t key = 0;
    std::string name;
    bool visible = true;
    int playerLimit = MAX_PLAYERS;
    int32_t scene = -1;
    CustomProperties properties;
    std::vector<Peer*> members;  // join order
    PlayerId nextPlayer = 0;
    std::map<uint32_t, Object> objects;
    uint32_t nextId = SCENE_ID_LIMIT;
};

struct Peer {
    ENetPeer* enet = nullptr;
    Session* session = nullptr;
    PlayerId player = NO_PLAYER;
    double messageTokens = 0;
    double byteTokens = 0;
    Clock::time_point refilled;
    Clock::time_point connectedAt;
    bool cut = false;
};

struct Counters {
    std::atomic<uint64_t> sessions{0}, peers{0}, messagesReceived{0}, bytesReceived{0}, messagesSent{0},
        droppedWrites{0}, refusedOperations{0}, deniedRequests{0}, cutOffs{0}, probesAnswered{0}, datagramsReceived{0},
        datagramsSent{0};
};

void InitialiseEnet() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) Engine::Log::Error("session server: the network layer could not be initialised");
    });
}

}  // namespace

struct SessionServer::Impl {
    SessionServerOptions options;
    ENetHost* host = nullptr;
    std::unordered_map<ENetPeer*, std::unique_ptr<Peer>> peers;
    std::map<uint32_t, std::unique_ptr<Session>> sessions;
    std::unordered_map<std::string, Session*> byName;
    uint32_t nextSessionKey = 1;
    std::mt19937_64 random{std::random_device{}()};
    Counters counters;
    double probeTokens = PROBES_PER_SECOND;
    Clock::time_point probesRefilled = Clock::now();
    Clock::time_point lastIdleSweep = Clock::now();
    // Datagrams read by the service under way (the intercept sees each one).
    int datagramsRead = 0;

    ~Impl() { Close(); }

    void Close() {
        if (!host) return;
        Bytes closing = Encode(ShutdownMessage{ShutdownReason::ServerClosing});
        for (auto& [enet, peer] : peers) {
            if (!peer->cut) {
                Send(*peer, closing);
                enet_peer_disconnect_later(enet, 0);
            }
        }
        enet_host_flush(host);
        enet_host_destroy(host);
        host = nullptr;
        peers.clear();
        sessions.clear();
        byName.clear();
        counters.sessions = 0;
        counters.peers = 0;
    }

    // --- Sending ---

    void Send(Peer& peer, const Bytes& bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (packet && enet_peer_send(peer.enet, 0, packet) == 0) {
            ++counters.messagesSent;
        } else if (packet) {
            enet_packet_destroy(packet);
        }
    }

    void Broadcast(Session& session, const Bytes& bytes, const Peer* except = nullptr) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (!packet) return;
        for (Peer* member : session.members) {
            if (member == except || member->cut) continue;
            if (enet_peer_send(member->enet, 0, packet) == 0) ++counters.messagesSent;
        }
        // ENet frees a packet when its last sender is done with it; one nobody took is ours.
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void End(Peer& peer, ShutdownReason reason) {
        if (peer.cut) return;
        Send(peer, Encode(ShutdownMessage{reason}));
        peer.cut = true;
        Leave(peer);
        enet_peer_disconnect_later(peer.enet, 0);
    }

    void CutOff(Peer& peer, const char* why) {
        if (peer.cut) return;
        ++counters.cutOffs;
        Engine::Log::Warning(std::string("session server: a peer was cut off: ") + why);
        End(peer, ShutdownReason::MessageRejected);
    }

    // --- Sessions ---

    static Bytes SpawnedBytes(uint32_t id, const Object& object, uint32_t token, bool withValues) {
        SpawnedMessage m;
        m.id = id;
        m.token = token;
        m.authority = object.authority;
        m.authorityLeft = object.authorityLeft;
        m.declaration = object.declaration;
        m.hasValues = withValues;
        if (withValues) m.values = object.values;
        return Encode(m);
    }

    Session* CreateSession(const StartMessage& start, std::string name) {
        if (sessions.size() >= options.maxSessions) return nullptr;
        auto session = std::make_unique<Session>();
        session->key = nextSessionKey++;
        if (name.empty()) {
            // A name of the server's choosing, unique among the open sessions.
            do {
                name = "s" + std::to_string(session->key) + "-" + std::to_string(random() % 1000000);
            } while (byName.contains(name));
        }
        session->name = std::move(name);
        session->visible = !start.hidden;
        session->playerLimit = start.playerLimit;
        session->scene = start.scene;
        session->properties = start.properties;
        Session* raw = session.get();
        byName[raw->name] = raw;
        sessions.emplace(raw->key, std::move(session));
        counters.sessions = sessions.size();
        return raw;
    }

    static bool IsFull(const Session& session) {
        return static_cast<int>(session.members.size()) >= session.playerLimit || session.nextPlayer > MAX_PLAYER_ID;
    }

    void HandleStart(Peer& peer, const StartMessage& start) {
        if (start.version != PROTOCOL_VERSION) return End(peer, ShutdownReason::IncompatibleVersion);
        if (start.playerLimit < 1 || start.playerLimit > MAX_PLAYERS ||
            (start.hasName && !IsValidSessionName(start.name)) || (!start.hasName && !start.name.empty())) {
            return End(peer, ShutdownReason::InvalidArguments);
        }
        if (!start.region.empty() && start.region != options.region) return End(peer, ShutdownReason::InvalidRegion);
        Session* session = nullptr;
        if (start.hasName) {
            auto it = byName.find(start.name);
            if (it != byName.end()) {
                // A named session is joined whatever its visibility and properties.
                if (IsFull(*it->second)) return End(peer, ShutdownReason::GameIsFull);
                session = it->second;
            } else if (!start.mayCreate) {
                return End(peer, ShutdownReason::GameNotFound);
            } else {
                session = CreateSession(start, start.name);
            }
        } else {
            std::vector<Session*> candidates;
            for (auto& [key, candidate] : sessions) {
                if (candidate->visible && !IsFull(*candidate) && candidate->properties == start.properties) {
                    candidates.push_back(candidate.get());
                }
            }
            if (!candidates.empty()) {
                session = candidates[random() % candidates.size()];
            } else if (start.mayCreate) {
                session = CreateSession(start, "");
            } else {
                return End(peer, ShutdownReason::GameNotFound);
            }
        }
        if (!session) return End(peer, ShutdownReason::Error);
        Join(peer, *session);
    }

    void Join(Peer& peer, Session& session) {
        peer.session = &session;
        peer.player = session.nextPlayer++;
        JoinedMessage joined;
        joined.player = peer.player;
        joined.sessionName = session.name;
        joined.region = options.region;
        joined.playerLimit = static_cast<uint8_t>(session.playerLimit);
        joined.scene = session.scene;
        joined.properties = session.properties;
        Send(peer, Encode(joined));
        // The late joiner's snapshot: every object with its current values, then who is here.
        for (const auto& [id, object] : session.objects) Send(peer, SpawnedBytes(id, object, 0, true));
        for (Peer* member : session.members) {
            Send(peer, Encode(MessageType::PlayerJoined, PlayerMessage{member->player}));
        }
        session.members.push_back(&peer);
        Broadcast(session, Encode(MessageType::PlayerJoined, PlayerMessage{peer.player}));
    }

    void Leave(Peer& peer) {
        Session* session = peer.session;
        if (!session) return;
        peer.session = nullptr;
        std::erase(session->members, &peer);
        // A leaver's objects stay, still reporting it, until a remaining peer takes them; those
        // flagged so (its character) go with it.
        std::vector<uint32_t> gone;
        for (auto& [id, object] : session->objects) {
            if (object.authority != peer.player) continue;
            if (object.declaration.flags & DESPAWN_WHEN_AUTHORITY_LEAVES) {
                gone.push_back(id);
            } else {
                object.authorityLeft = true;
            }
        }
        for (uint32_t id : gone) {
            session->objects.erase(id);
            Broadcast(*session, Encode(MessageType::Despawned, ObjectIdMessage{id}));
        }
        Broadcast(*session, Encode(MessageType::PlayerLeft, PlayerMessage{peer.player}));
        if (session->members.empty()) {
            byName.erase(session->name);
            sessions.erase(session->key);
            counters.sessions = sessions.size();
        }
    }

    // --- Objects ---

    static bool Holds(const Peer& peer, const Object& object) {
        return object.authority == peer.player && !object.authorityLeft;
    }

    bool HasStandingCharacter(const Peer& peer) const {
        for (const auto& [id, object] : peer.session->objects) {
            if (!(object.declaration.flags & PLAYER_CHARACTER) || !Holds(peer, object)) continue;
            const bool* standing = std::get_if<bool>(&object.values[object.declaration.standingProperty]);
            if (standing && *standing) return true;
        }
        return false;
    }

    void AddObject(Peer& peer, uint32_t id, ObjectDeclaration declaration, uint32_t token,
                   PlayerId authority = NO_PLAYER) {
        Session& session = *peer.session;
        Object object;
        object.values = declaration.defaults;
        object.declaration = std::move(declaration);
        object.authority = authority != NO_PLAYER ? authority : peer.player;
        auto [it, added] = session.objects.emplace(id, std::move(object));
        Bytes others = SpawnedBytes(id, it->second, 0, false);
        Broadcast(session, others, token != 0 ? &peer : nullptr);
        if (token != 0) Send(peer, SpawnedBytes(id, it->second, token, false));
    }

    void HandleSpawn(Peer& peer, SpawnMessage& m) {
        Session& session = *peer.session;
        if (session.objects.size() >= MAX_OBJECTS_PER_SESSION || session.nextId == 0) {
            ++counters.refusedOperations;
            return;
        }
        uint32_t id = session.nextId++;
        AddObject(peer, id, std::move(m.declaration), m.token);
    }

    void HandleRegisterScene(Peer& peer, RegisterSceneObjectMessage& m) {
        Session& session = *peer.session;
        // A scene object is declared once; a later declaration changes nothing.
        if (session.objects.contains(m.sceneId)) return;
        if (session.objects.size() >= MAX_OBJECTS_PER_SESSION) {
            ++counters.refusedOperations;
            return;
        }
        AddObject(peer, m.sceneId, std::move(m.declaration), 0, SceneHolder(session));
    }

    // The one peer that holds the session's scene objects: the first to declare one, while it stays.
    // Two peers that load the scene at once would otherwise each hold what they declared first, and
    // the floor, built by the peer holding its scene objects, would be built by neither.
    static PlayerId SceneHolder(const Session& session) {
        for (const auto& [id, object] : session.objects) {
            if (id >= SCENE_ID_LIMIT) break;
            if (object.authority != NO_PLAYER && !object.authorityLeft) return object.authority;
        }
        return NO_PLAYER;
    }

    void HandleDespawn(Peer& peer, const ObjectIdMessage& m) {
        Session& session = *peer.session;
        auto it = session.objects.find(m.id);
        if (it == session.objects.end()) return;
        if (!Holds(peer, it->second) && !(it->second.declaration.flags & DESPAWN_BY_ID)) {
            ++counters.refusedOperations;
            return;
        }
        session.objects.erase(it);
        Broadcast(session, Encode(MessageType::Despawned, ObjectIdMessage{m.id}));
    }

    void HandleRequest(Peer& peer, const ObjectIdMessage& m) {
        Session& session = *peer.session;
        auto it = session.objects.find(m.id);
        if (it == session.objects.end()) {
            Send(peer, Encode(MessageType::AuthorityDenied, ObjectIdMessage{m.id}));
            return;
        }
        Object& object = it->second;
        if (Holds(peer, object)) {
            Send(peer, Encode(AuthorityMessage{m.id, peer.player}));
        } else if ((object.declaration.flags & GUARDED_AUTHORITY) && !HasStandingCharacter(peer)) {
            // An altered character goes only to a game whose player stands to be chased.
            ++counters.refusedOperations;
            Send(peer, Encode(MessageType::AuthorityDenied, ObjectIdMessage{m.id}));
        } else if (object.authority == NO_PLAYER || object.authorityLeft) {
            // Unheld: the first request to arrive wins.
            object.authority = peer.player;
            object.authorityLeft = false;
            Broadcast(session, Encode(AuthorityMessage{m.id, peer.player}));
        } else {
            ++counters.deniedRequests;
            Send(peer, Encode(MessageType::AuthorityDenied, ObjectIdMessage{m.id}));
        }
    }

    void HandleRelease(Peer& peer, const ObjectIdMessage& m) {
        Session& session = *peer.session;
        auto it = session.objects.find(m.id);
        if (it == session.objects.end()) return;
        Object& object = it->second;
        // A holder may always let go: a downed player's game hands its altered characters on to the
        // standing player now nearest, whose game asked for them.
        if (!Holds(peer, object)) {
            ++counters.refusedOperations;
            return;
        }
        object.authority = NO_PLAYER;
        Broadcast(session, Encode(AuthorityMessage{m.id, NO_PLAYER}));
    }

    void HandleUpdate(Peer& peer, UpdateMessage& m) {
        Session& session = *peer.session;
        // The relay carries the entries that pass, moved over from the update, not copied.
        RelayedMessage relayed;
        relayed.from = peer.player;
        relayed.update.tick = m.tick;
        std::vector<UpdateEntry>& entries = relayed.update.entries;
        entries = std::move(m.entries);
        size_t kept = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            UpdateEntry& entry = entries[i];
            auto it = session.objects.find(entry.id);
            if (it == session.objects.end() || !Holds(peer, it->second) || entry.property >= it->second.values.size() ||
                !SameShape(it->second.declaration.defaults[entry.property], entry.value)) {
                ++counters.droppedWrites;
                continue;
            }
            it->second.values[entry.property] = entry.value;
            if (kept != i) entries[kept] = std::move(entry);
            ++kept;
        }
        entries.resize(kept);
        if (!entries.empty()) Broadcast(session, Encode(relayed), &peer);
    }

    void HandleRpc(Peer& peer, RpcMessage& m) {
        Session& session = *peer.session;
        auto it = session.objects.find(m.target);
        if (it == session.objects.end() || it->second.authority == NO_PLAYER || it->second.authorityLeft) {
            ++counters.refusedOperations;
            return;
        }
        for (Peer* member : session.members) {
            if (member->player == it->second.authority) {
                Send(*member, Encode(RpcDeliveredMessage{peer.player, std::move(m)}));
                return;
            }
        }
    }

    // --- Receiving ---

    bool WithinRate(Peer& peer, size_t bytes) {
        Clock::time_point now = Clock::now();
        double seconds = std::chrono::duration<double>(now - peer.refilled).count();
        peer.refilled = now;
        peer.messageTokens =
            std::min(options.messagesPerSecond, peer.messageTokens + seconds * options.messagesPerSecond);
        peer.byteTokens = std::min(options.bytesPerSecond, peer.byteTokens + seconds * options.bytesPerSecond);
        peer.messageTokens -= 1;
        peer.byteTokens -= static_cast<double>(bytes);
        return peer.messageTokens >= 0 && peer.byteTokens >= 0;
    }

    void Receive(Peer& peer, std::span<const uint8_t> bytes) {
        ++counters.messagesReceived;
        counters.bytesReceived += bytes.size();
        if (peer.cut) return;
        if (bytes.size() > MAX_CLIENT_MESSAGE_BYTES) return CutOff(peer, "message too large");
        if (!WithinRate(peer, bytes.size())) return CutOff(peer, "too many messages");
        auto type = PeekType(bytes);
        if (!type) return CutOff(peer, "unknown message");
        if (*type == MessageType::Start) {
            StartMessage m;
            if (peer.session || !Decode(bytes, m)) return CutOff(peer, "bad start");
            return HandleStart(peer, m);
        }
        // Only members of a session send to it.
        if (!peer.session) return CutOff(peer, "message before joining");
        switch (*type) {
            case MessageType::SetCustomProperties: {
                SetCustomPropertiesMessage m;
                if (!Decode(bytes, m)) return CutOff(peer, "bad properties");
                peer.session->properties = m.properties;
                Broadcast(*peer.session, Encode(MessageType::CustomPropertiesChanged, m));
                return;
            }
            case MessageType::Spawn: {
                SpawnMessage m;
                if (!Decode(bytes, m)) return CutOff(peer, "bad spawn");
                return HandleSpawn(peer, m);
            }
            case MessageType::RegisterSceneObject: {
                RegisterSceneObjectMessage m;
                if (!Decode(bytes, m)) return CutOff(peer, "bad scene object");
                return HandleRegisterScene(peer, m);
            }
            case MessageType::Despawn:
            case MessageType::RequestAuthority:
            case MessageType::ReleaseAuthority: {
                ObjectIdMessage m;
                if (!Decode(bytes, m)) return CutOff(peer, "bad object message");
                if (*type == MessageType::Despawn) return HandleDespawn(peer, m);
                if (*type == MessageType::RequestAuthority) return HandleRequest(peer, m);
                return HandleRelease(peer, m);
            }
            case MessageType::Update: {
                UpdateMessage m;
                if (!Decode(bytes, m)) return CutOff(peer, "bad update");
                return HandleUpdate(peer, m);
            }
            case MessageType::Rpc: {
                RpcMessage m;
                if (!Decode(bytes, m)) return CutOff(peer, "bad remote call");
                return HandleRpc(peer, m);
            }
            default:
                return CutOff(peer, "a server's message from a peer");
        }
    }

    void Connected(ENetPeer* enet, enet_uint32 data) {
        auto peer = std::make_unique<Peer>();
        peer->enet = enet;
        peer->messageTokens = options.messagesPerSecond;
        peer->byteTokens = options.bytesPerSecond;
        peer->refilled = Clock::now();
        peer->connectedAt = peer->refilled;
        enet_peer_timeout(enet, 0, std::min<enet_uint32>(2000, options.peerTimeoutMs), options.peerTimeoutMs);
        Peer& ref = *peer;
        peers[enet] = std::move(peer);
        counters.peers = peers.size();
        if (data != PROTOCOL_VERSION) End(ref, ShutdownReason::IncompatibleVersion);
    }

    void Disconnected(ENetPeer* enet) {
        auto it = peers.find(enet);
        if (it == peers.end()) return;
        Leave(*it->second);
        peers.erase(it);
        counters.peers = peers.size();
    }

    // Connections that never join hold a place each; they get a bounded time to use it.
    void DropIdlers() {
        Clock::time_point now = Clock::now();
        if (now - lastIdleSweep < std::chrono::milliseconds(100)) return;
        lastIdleSweep = now;
        auto limit = std::chrono::milliseconds(options.joinTimeoutMs);
        for (auto& [enet, peer] : peers) {
            if (!peer->session && !peer->cut && now - peer->connectedAt > limit) {
                End(*peer, ShutdownReason::ConnectionTimeout);
            }
        }
    }

    bool AnswerProbe(const ENetAddress& from, std::span<const uint8_t> bytes) {
        auto nonce = DecodeProbeRequest(bytes);
        if (!nonce) return false;
        Clock::time_point now = Clock::now();
        probeTokens =
            std::min(PROBES_PER_SECOND,
                     probeTokens + std::chrono::duration<double>(now - probesRefilled).count() * PROBES_PER_SECOND);
        probesRefilled = now;
        if (probeTokens < 1) return true;
        probeTokens -= 1;
        Bytes reply = EncodeProbeReply(*nonce, options.region);
        ENetBuffer buffer{reply.data(), reply.size()};
        enet_socket_send(host->socket, &from, &buffer, 1);
        ++counters.probesAnswered;
        return true;
    }

    void Dispatch(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                Connected(event.peer, event.data);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                auto it = peers.find(event.peer);
                if (it != peers.end()) {
                    Receive(*it->second, std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                Disconnected(event.peer);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    static int Intercept(ENetHost* host, ENetEvent*);
    // ENet's intercept hook carries no user pointer; the polling thread sets this while it polls.
    static thread_local Impl* polling;
};

thread_local SessionServer::Impl* SessionServer::Impl::polling = nullptr;

int SessionServer::Impl::Intercept(ENetHost* host, ENetEvent*) {
    if (!polling || polling->host != host) return 0;
    ++polling->datagramsRead;
    std::span<const uint8_t> bytes(host->receivedData, host->receivedDataLength);
    return polling->AnswerProbe(host->receivedAddress, bytes) ? 1 : 0;
}

SessionServer::SessionServer(SessionServerOptions options) : _impl(std::make_unique<Impl>()) {
    InitialiseEnet();
    _impl->options = std::move(options);
    _impl->options.maxPeers = std::clamp<size_t>(_impl->options.maxPeers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
}

SessionServer::~SessionServer() { Stop(); }

const std::string& SessionServer::Region() const { return _impl->options.region; }

Engine::Result<uint16_t> SessionServer::Open(const std::string& text) {
    if (_impl->host) return Engine::Result<uint16_t>::Failure("session server: already open");
    if (!IsValidRegion(_impl->options.region)) {
        return Engine::Result<uint16_t>::Failure("session server: \"" + _impl->options.region +
                                                 "\" is no region code (a-z, 0-9, '-', '_', up to 16)");
    }
    auto hostPort = ParseHostPort(text, true);
    if (!hostPort) {
        return Engine::Result<uint16_t>::Failure("session server: \"" + text + "\" is no host:port address");
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, hostPort->host.c_str()) != 0) {
        return Engine::Result<uint16_t>::Failure("session server: the host \"" + hostPort->host + "\" is unknown");
    }
    address.port = hostPort->port;
    ENetHost* host = enet_host_create(&address, _impl->options.maxPeers, 1, 0, 0);
    if (!host) {
        return Engine::Result<uint16_t>::Failure("session server: could not listen on " + text);
    }
    // Every peer's tick lands at once; a small socket buffer would drop a burst and leave the
    // peers waiting for retransmissions. The system caps this at its own maximum.
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, SOCKET_BUFFER_BYTES);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, SOCKET_BUFFER_BYTES);
    host->maximumPacketSize = ENET_PACKET_BOUND;
    host->maximumWaitingData = ENET_WAITING_BOUND;
    host->intercept = &Impl::Intercept;
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);
    _impl->host = host;
    _port = bound.port;
    _stopping = false;
    return Engine::Result<uint16_t>::Success(_port);
}

Engine::Result<uint16_t> SessionServer::Start(const std::string& address) {
    auto opened = Open(address);
    if (!opened.IsOk()) return opened;
    _thread = std::thread([this] {
        while (!_stopping.load(std::memory_order_relaxed)) Poll(5);
    });
    return opened;
}

void SessionServer::Poll(uint32_t timeoutMs) {
    Impl& impl = *_impl;
    if (!impl.host) return;
    // The wait is our own: ENet's walks every peer slot on each side of it, at a cost that grows
    // with the connections, not with what arrived.
    if (timeoutMs > 0 && enet_list_empty(&impl.host->dispatchQueue)) {
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
        enet_socket_wait(impl.host->socket, &condition, timeoutMs);
    }
    Impl::polling = &impl;
    ENetEvent event;
    int served = 0;
    bool busy = true;
    while (busy && served < MAX_EVENTS_PER_POLL) {
        impl.datagramsRead = 0;
        int result = enet_host_service(impl.host, &event, 0);
        while (result > 0) {
            impl.Dispatch(event);
            if (++served >= MAX_EVENTS_PER_POLL) break;
            result = enet_host_check_events(impl.host, &event);
        }
        // A service sends what is queued, reads a batch and acknowledges it. Under load the next
        // one follows at once and sends this round's relays on its way; a quiet round ends the
        // poll with a flush, so that each batch pays for the fewest walks over the peers.
        busy = result >= 0 && impl.datagramsRead >= BUSY_ROUND_DATAGRAMS;
    }
    impl.DropIdlers();
    enet_host_flush(impl.host);
    // ENet's own counters are 32 bits, left to their user to empty.
    impl.counters.datagramsReceived += impl.host->totalReceivedPackets;
    impl.counters.datagramsSent += impl.host->totalSentPackets;
    impl.host->totalReceivedPackets = 0;
    impl.host->totalSentPackets = 0;
    Impl::polling = nullptr;
}

void SessionServer::Stop() {
    _stopping = true;
    if (_thread.joinable()) _thread.join();
    _impl->Close();
}

SessionServerStats SessionServer::Stats() const {
    const Counters& c = _impl->counters;
    SessionServerStats s;
    s.sessions = c.sessions;
    s.peers = c.peers;
    s.messagesReceived = c.messagesReceived;
    s.bytesReceived = c.bytesReceived;
    s.messagesSent = c.messagesSent;
    s.droppedWrites = c.droppedWrites;
    s.refusedOperations = c.refusedOperations;
    s.deniedRequests = c.deniedRequests;
    s.cutOffs = c.cutOffs;
    s.probesAnswered = c.probesAnswered;
    s.datagramsReceived = c.datagramsReceived;
    s.datagramsSent = c.datagramsSent;
    return s;
}

}  // namespace Services
