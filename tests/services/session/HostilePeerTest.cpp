/*
 * Sends a session server traffic that an ordinary client would not send, and checks that the
 * sender is cut off or ignored while two ordinary players carry on. RawPeer puts chosen bytes on
 * an ENet connection and records the answers; Hostile supplies the server, the two players and an
 * object held by the first. The raw peer has no thread of its own, so its Service must be called
 * while the network is stepped, which Hostile::Until does. Outcomes are read from the shutdown
 * reason the raw peer got, from the server's counters, and from whether a write by a still reaches
 * b. The tests run from single broken rules to long random streams.
 */
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "tests/services/session/SessionTestSupport.h"

using namespace SessionTest;

namespace {

// A peer that speaks ENet to the server directly and sends whatever bytes it likes.
class RawPeer {
public:
    // The address must parse, as the result is used unchecked. A null bind address makes this a
    // client host, with one peer, one channel and no bandwidth limits. Connecting only starts the
    // handshake, with the version as its connect data; Connected() turns true in a later Service.
    explicit RawPeer(const std::string& address, enet_uint32 version = PROTOCOL_VERSION) {
        _host = enet_host_create(nullptr, 1, 1, 0, 0);
        auto hostPort = ParseHostPort(address);
        ENetAddress to{};
        enet_address_set_host(&to, hostPort->host.c_str());
        to.port = hostPort->port;
        _peer = enet_host_connect(_host, &to, 1, version);
    }
    // The immediate disconnect tells the server without waiting for an answer, since nobody would
    // service the host afterwards. The peer belongs to the host and goes with it.
    ~RawPeer() {
        if (_peer && _connected) enet_peer_disconnect_now(_peer, 0);
        enet_host_destroy(_host);
    }

    // Reliable packets on the one channel arrive in the order sent, so a Join sent first is
    // handled before what follows it.
    void Send(const Bytes& bytes) {
        Queue(bytes, ENET_PACKET_FLAG_RELIABLE);
        Flush();
    }
    // Queued messages leave together at the next flush, packed into as few datagrams as fit.
    void Queue(const Bytes& bytes, enet_uint32 flags) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
        // Once cut off, the peer takes nothing more and the packet stays ours.
        if (enet_peer_send(_peer, 0, packet) != 0) enet_packet_destroy(packet);
    }
    void Flush() { enet_host_flush(_host); }

    void Service() {
        ENetEvent event;
        // A timeout of 0 takes the events that are ready and returns without waiting, so this can
        // be called in a polling loop.
        while (enet_host_service(_host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) _connected = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) _disconnected = true;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                Bytes bytes(event.packet->data, event.packet->data + event.packet->dataLength);
                if (auto type = PeekType(bytes)) ++_received[*type];
                ShutdownMessage shutdown;
                // Every message is tried as a shutdown, and Decode succeeds just for a real one.
                // The reason has to be picked up here because the disconnect event is recorded
                // without one.
                if (Decode(bytes, shutdown)) _shutdown = shutdown.reason;
                // A received packet belongs to the receiver and would leak if not destroyed.
                enet_packet_destroy(event.packet);
            }
        }
    }

    bool Connected() const { return _connected; }
    bool Disconnected() const { return _disconnected; }
    std::optional<ShutdownReason> Shutdown() const { return _shutdown; }
    int Received(MessageType type) const {
        // A lookup with [] would insert an entry, which a const method can't do; a type not seen
        // counts as 0.
        auto it = _received.find(type);
        return it == _received.end() ? 0 : it->second;
    }

private:
    ENetHost* _host = nullptr;
    ENetPeer* _peer = nullptr;
    // Set once and not cleared on a disconnect, so it means that the handshake has succeeded at
    // some time.
    bool _connected = false;
    bool _disconnected = false;
    std::optional<ShutdownReason> _shutdown;
    std::map<MessageType, int> _received;
};

// Two well-behaved players in one session and a raw peer beside them.
struct Hostile {
    Loopback net;
    Client& a = net.AddClient();
    Client& b = net.AddClient();
    NetworkId state = 0;
    explicit Hostile(Services::SessionServerOptions options = {},
                     const ObjectDeclaration& declaration = Declaration("State", {int32_t{0}}))
        : net(options) {
        // Raw peers that join by the name "ride" land in this same session. The object is spawned
        // by a, so a is its authority and b an onlooker.
        EXPECT_TRUE(net.Join(a, NamedStart("ride")));
        EXPECT_TRUE(net.Join(b, NamedStart("ride")));
        state = net.Spawn(a, declaration);
    }
    bool Until(RawPeer& raw, const std::function<bool()>& done) {
        // The raw peer is serviced before each check, so `done` sees the answers that have arrived
        // so far.
        return net.Until([&] {
            raw.Service();
            return done();
        });
    }
    // The session still works for the well-behaved: a write of a reaches b.
    void ExpectUnharmed(int32_t value) {
        ASSERT_TRUE(a.runner.IsRunning());
        ASSERT_TRUE(b.runner.IsRunning());
        ASSERT_TRUE(a.runner.Find(state)->Set(0, value));
        EXPECT_TRUE(net.Until([&] { return b.runner.Find(state)->GetInt(0) == value; }));
    }
};

// No rate bound, so that a flood of fuzz reaches the decoders and the checks behind them.
Services::SessionServerOptions Unbounded() {
    // Both bounds have to be lifted: a flood of small messages would meet the first, large ones
    // the second.
    Services::SessionServerOptions options;
    options.messagesPerSecond = 1e9;
    options.bytesPerSecond = 1e12;
    return options;
}

Bytes Join(const std::string& name) {
    StartMessage start;
    start.hasName = true;
    start.name = name;
    start.properties = PUBLIC_PROPERTIES;
    return Encode(start);
}

}  // namespace

// Each of these cuts the sender off with MessageRejected; the session of the others goes on.
TEST(HostilePeer, PeersPastTheirBoundsAreCutOff) {
    struct Case {
        const char* what;
        std::function<void(RawPeer&)> misbehave;
    };
    const Case cases[] = {
        {"a message before joining",
         [](RawPeer& raw) { raw.Send(Encode(MessageType::RequestAuthority, ObjectIdMessage{1})); }},
        {"an oversized message",
         [](RawPeer& raw) {
             raw.Send(Join("ride"));
             // Round brackets give a count and a fill value: one byte more than the limit, with
             // the first byte naming a valid message type. The Join before it rules out a missing
             // start as the reason.
             raw.Send(Bytes(MAX_CLIENT_MESSAGE_BYTES + 1, static_cast<uint8_t>(MessageType::Update)));
         }},
        {"a malformed message",
         [](RawPeer& raw) {
             raw.Send(Join("ride"));
             // Braces list the bytes themselves: a valid type followed by two bytes, too few for
             // an update.
             raw.Send(Bytes{static_cast<uint8_t>(MessageType::Update), 1, 2});
         }},
        {"a server's message", [](RawPeer& raw) { raw.Send(Encode(ShutdownMessage{ShutdownReason::Ok})); }},
        {"a second start",
         [](RawPeer& raw) {
             raw.Send(Join("ride"));
             raw.Send(Join("other"));
         }},
        {"a flood",
         [](RawPeer& raw) {
             raw.Send(Join("ride"));
             // Each message is well formed and the default bounds apply, so it is the number of
             // them that gets the sender cut off.
             for (int i = 0; i < 2000; ++i) raw.Send(Encode(MessageType::RequestAuthority, ObjectIdMessage{1}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case keeps a cut-off or a used-up bound from reaching the next
        // one.
        Hostile h;
        RawPeer raw(h.net.Address());
        ASSERT_TRUE(h.Until(raw, [&] { return raw.Connected(); }));
        uint64_t cutOffs = h.net.Server().Stats().cutOffs;
        c.misbehave(raw);
        // The reason travels as a message ahead of the disconnect, so the two are awaited in that
        // order.
        ASSERT_TRUE(h.Until(raw, [&] { return raw.Shutdown().has_value(); }));
        EXPECT_EQ(raw.Shutdown(), ShutdownReason::MessageRejected);
        EXPECT_EQ(h.net.Server().Stats().cutOffs, cutOffs + 1);
        EXPECT_TRUE(h.Until(raw, [&] { return raw.Disconnected(); }));
        h.ExpectUnharmed(11);
        // A cut-off member has left the session on every other peer.
        EXPECT_EQ(h.a.runner.ActivePlayers().size(), 2u);
    }
}

TEST(HostilePeer, WritesWithoutAuthorityAreDroppedAndCounted) {
    Hostile h;
    RawPeer raw(h.net.Address());
    ASSERT_TRUE(h.Until(raw, [&] { return raw.Connected(); }));
    raw.Send(Join("ride"));
    ASSERT_TRUE(h.net.Until([&] { return h.a.runner.ActivePlayers().size() == 3; }));
    uint64_t dropped = h.net.Server().Stats().droppedWrites;
    // Three writes, each dropped by itself: an object held by a, a property index 9 where only 0
    // exists, and an object id that does not exist. With the float for an int property in the
    // second update they make the 4 awaited below. Both updates come from the raw peer.
    raw.Send(Encode(UpdateMessage{1, {{h.state, 0, int32_t{666}}, {h.state, 9, int32_t{1}}, {424242, 0, true}}}));
    // A well-formed write of the wrong type by the authority itself is dropped too.
    raw.Send(Encode(UpdateMessage{2, {{h.state, 0, 1.0f}}}));
    ASSERT_TRUE(h.Until(raw, [&] { return h.net.Server().Stats().droppedWrites == dropped + 4; }));
    EXPECT_FALSE(raw.Shutdown()) << "a dropped write is no reason to cut a member off";
    h.ExpectUnharmed(5);
    EXPECT_EQ(h.a.runner.Find(h.state)->GetInt(0), 5);
}

TEST(HostilePeer, AConnectionThatNeverJoinsIsLetGo) {
    Services::SessionServerOptions options;
    // The peer connects but sends no start message, so this limit of 200 ms is what ends the
    // connection.
    options.joinTimeoutMs = 200;
    Loopback net(options);
    RawPeer idle(net.Address());
    ASSERT_TRUE(net.Until([&] {
        idle.Service();
        return idle.Shutdown().has_value();
    }));
    EXPECT_EQ(idle.Shutdown(), ShutdownReason::ConnectionTimeout);
    EXPECT_TRUE(net.Until([&] {
        idle.Service();
        return idle.Disconnected();
    }));
}

// More messages at once than one poll serves: the rest wait for the next poll, none is lost.
TEST(HostilePeer, AFloodLargerThanOnePollIsServedWhole) {
    // With the default bounds the sender would be cut off for flooding before the poll limit
    // mattered.
    Hostile h(Unbounded());
    RawPeer raw(h.net.Address());
    ASSERT_TRUE(h.Until(raw, [&] { return raw.Connected(); }));
    raw.Send(Join("ride"));
    ASSERT_TRUE(h.net.Until([&] { return h.a.runner.ActivePlayers().size() == 3; }));
    // Unreliable, so that they travel many to a datagram and all wait at the server at once;
    // each asks for an object that is not there, which the server answers.
    constexpr int FLOOD = 20500;
    for (int i = 0; i < FLOOD; ++i) raw.Queue(Encode(MessageType::RequestAuthority, ObjectIdMessage{424242}), 0);
    raw.Flush();
    // Waiting for at least FLOOD and then comparing exactly catches both a lost request and one
    // answered twice.
    EXPECT_TRUE(h.Until(raw, [&] { return raw.Received(MessageType::AuthorityDenied) >= FLOOD; }));
    EXPECT_EQ(raw.Received(MessageType::AuthorityDenied), FLOOD);
    EXPECT_FALSE(raw.Shutdown());
    h.ExpectUnharmed(3);
}

TEST(HostilePeer, AnOldProtocolVersionIsTurnedAway) {
    Hostile h;
    // The version is one above the server's own and goes out with the connection request. The
    // refusal comes without the peer sending any message.
    RawPeer raw(h.net.Address(), PROTOCOL_VERSION + 1);
    ASSERT_TRUE(h.Until(raw, [&] { return raw.Shutdown().has_value(); }));
    EXPECT_EQ(raw.Shutdown(), ShutdownReason::IncompatibleVersion);
}

// Random and mutated messages from many members and strangers: the server neither crashes nor
// lets them harm the session of the well-behaved.
TEST(HostilePeer, FuzzedTrafficLeavesTheWellBehavedUnharmed) {
    Hostile h(Unbounded(), Declaration("State", {int32_t{0}, Vector3{}, IntArray(16, 0)}));
    Loopback& net = h.net;
    Client& a = h.a;
    Client& b = h.b;
    NetworkId state = h.state;
    // A fixed seed gives the same sequence of choices in each run, so a failure can be repeated.
    std::mt19937 random(1228);
    // Valid messages to start from, so that altered copies get past the first checks. Several name
    // the real object, and the update fits its properties 0 and 2.
    std::vector<Bytes> seeds = {
        Join("ride"),
        Join("fuzz"),
        Encode(SpawnMessage{1, Declaration("Thing", {int32_t{1}, true}, PLAYER_CHARACTER, 1)}),
        Encode(MessageType::RequestAuthority, ObjectIdMessage{state}),
        Encode(MessageType::ReleaseAuthority, ObjectIdMessage{state}),
        Encode(MessageType::Despawn, ObjectIdMessage{state}),
        Encode(UpdateMessage{1, {{state, 0, int32_t{1}}, {state, 2, IntArray(16, 1)}}}),
        Encode(RpcMessage{state, 1, int32_t{3}}),
        Encode(SetCustomPropertiesMessage{PUBLIC_PROPERTIES}),
        Encode(RegisterSceneObjectMessage{3, Declaration("Scene", {false})}),
    };
    int sent = 0;
    for (int round = 0; round < 40; ++round) {
        // A cut-off peer can send nothing more, so each round connects a new one.
        RawPeer raw(net.Address());
        ASSERT_TRUE(net.Until([&] {
            raw.Service();
            return raw.Connected();
        }));
        for (int i = 0; i < 500; ++i) {
            Bytes bytes = seeds[random() % seeds.size()];
            // The first message of a round is always an unaltered seed. Of the later ones about a
            // quarter go out unaltered, the rest with bytes overwritten.
            if (i > 0 && random() % 4 != 0) {
                // The bound is drawn anew on each pass: the first overwrite is certain, the second
                // has a chance of 2 in 3, and a third follows in 2 of 9 cases. A fourth is
                // impossible, as 3 < 1 + 2 is false.
                for (int f = 0; f < 1 + static_cast<int>(random() % 3); ++f) {
                    if (bytes.empty()) break;
                    bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
                }
            }
            raw.Send(bytes);
            ++sent;
            // This runs at i = 0, 100, 200, 300 and 400, so messages pile up at the server in
            // between.
            if (i % 100 == 0) {
                raw.Service();
                net.Step();
            }
        }
        net.Settle(20);
        raw.Service();
    }
    // 40 rounds of 500. Messages tried after a cut-off are counted as well.
    EXPECT_EQ(sent, 20000);
    ASSERT_TRUE(a.runner.IsRunning());
    ASSERT_TRUE(b.runner.IsRunning());
    NetworkObject* object = a.runner.Find(state);
    ASSERT_TRUE(object);
    // Seeds asked to despawn, release and take over this object; a must still hold it.
    ASSERT_TRUE(object->HasStateAuthority());
    ASSERT_TRUE(object->Set(0, int32_t{77}));
    EXPECT_TRUE(net.Until([&] { return b.runner.Find(state) && b.runner.Find(state)->GetInt(0) == 77; }));
}

// A member that sends only well-formed messages, with random objects, properties, values, calls
// and flags: each reaches the server's checks (none is cut off at the decoder), and none of them
// lets the member write, despawn or release what is not its own.
TEST(HostilePeer, RandomWellFormedMessagesFromAMemberChangeNothingOfOthers) {
    Hostile h(Unbounded(), Declaration("State", {int32_t{0}, Vector3{}, IntArray(16, 0)}));
    Loopback& net = h.net;
    Client& a = h.a;
    Client& b = h.b;
    NetworkId state = h.state;
    NetworkId altered = net.Spawn(a, Declaration("Altered", {Vector3{}}, GUARDED_AUTHORITY));
    RawPeer raw(net.Address());
    ASSERT_TRUE(net.Until([&] {
        raw.Service();
        return raw.Connected();
    }));
    raw.Send(Join("ride"));
    ASSERT_TRUE(net.Until([&] { return a.runner.ActivePlayers().size() == 3; }));

    std::mt19937 random(4242);
    // Half of the picks hit a's two real objects. A quarter fall in the 2048 ids from
    // SCENE_ID_LIMIT up, and the rest are arbitrary. The return type is spelled out because the
    // branches have different types.
    auto anyId = [&]() -> uint32_t {
        switch (random() % 4) {
            case 0:
                return state;
            case 1:
                return altered;
            case 2:
                return SCENE_ID_LIMIT + random() % 2048;
            default:
                return random();
        }
    };
    auto anyValue = [&]() -> PropertyValue {
        switch (random() % 5) {
            case 0:
                return random() % 2 == 0;
            case 1:
                return static_cast<int32_t>(random());
            case 2:
                return float(random() % 1000) / 7.0f;
            case 3:
                return Vector3{1, 2, 3};
            default:
                // Arrays have 0 to 31 elements, so empty ones and lengths other than the object's
                // 16 are both tried.
                return IntArray(random() % 32, 5);
        }
    };
    auto anyDeclaration = [&] {
        ObjectDeclaration d{"Thing", static_cast<uint8_t>(random() % 16), 0, {}};
        for (size_t i = random() % 4; i > 0; --i) d.defaults.push_back(anyValue());
        // The standing flag's index is 0 here, so a character needs a bool as property 0. Without
        // it the declaration would not be well formed and could get the sender cut off, which this
        // test rules out.
        if ((d.flags & PLAYER_CHARACTER) && (d.defaults.empty() || TypeOf(d.defaults[0]) != PropertyType::Bool)) {
            d.defaults.insert(d.defaults.begin(), true);
        }
        return d;
    };
    for (int i = 0; i < 20000; ++i) {
        switch (random() % 9) {
            case 0:
                raw.Send(Encode(SpawnMessage{static_cast<uint32_t>(random()), anyDeclaration()}));
                break;
            case 1:
                raw.Send(
                    Encode(RegisterSceneObjectMessage{1 + static_cast<uint32_t>(random() % 100), anyDeclaration()}));
                break;
            case 2:
                raw.Send(Encode(MessageType::Despawn, ObjectIdMessage{anyId()}));
                break;
            case 3:
                raw.Send(Encode(MessageType::RequestAuthority, ObjectIdMessage{anyId()}));
                break;
            case 4:
                raw.Send(Encode(MessageType::ReleaseAuthority, ObjectIdMessage{anyId()}));
                break;
            case 5: {
                UpdateMessage update{static_cast<uint32_t>(i), {}};
                for (size_t n = 1 + random() % 8; n > 0; --n) {
                    update.entries.push_back(
                        {anyId(), static_cast<uint8_t>(random() % MAX_OBJECT_PROPERTIES), anyValue()});
                }
                raw.Send(Encode(update));
                break;
            }
            case 6:
                raw.Send(Encode(RpcMessage{anyId(), static_cast<uint8_t>(random() % 64), int32_t{1}}));
                break;
            case 7:
                raw.Send(Encode(SetCustomPropertiesMessage{{{"VERSION", static_cast<int32_t>(random())}}}));
                break;
            default:
                // Values 8 of the draw end up here. The ids come from a narrow band of 64, so
                // repeated despawns of the same id are likely.
                raw.Send(Encode(MessageType::Despawn,
                                ObjectIdMessage{static_cast<uint32_t>(SCENE_ID_LIMIT + random() % 64)}));
                break;
        }
        if (i % 200 == 0) {
            raw.Service();
            net.Step();
        }
    }
    net.Settle(100);
    raw.Service();
    EXPECT_FALSE(raw.Shutdown()) << "well-formed messages are checked, not cut off";
    ASSERT_TRUE(a.runner.IsRunning() && b.runner.IsRunning());
    // Both counters must have moved, or the test would also pass if no message had reached the
    // checks.
    EXPECT_GT(net.Server().Stats().droppedWrites, 0u);
    EXPECT_GT(net.Server().Stats().refusedOperations, 0u);
    // What a holds is still a's, and a's writes still reach b.
    for (NetworkId id : {state, altered}) {
        ASSERT_TRUE(b.runner.Find(id)) << id;
        EXPECT_EQ(b.runner.Find(id)->StateAuthority(), a.runner.LocalPlayer()) << id;
    }
    // The object started at 0 and a has not written to it, so any other value would be a write by
    // the raw peer that got through.
    EXPECT_EQ(b.runner.Find(state)->GetInt(0), 0);
    EXPECT_LE(b.runner.Objects().size(), MAX_OBJECTS_PER_SESSION);
    ASSERT_TRUE(a.runner.Find(state)->Set(0, int32_t{31}));
    EXPECT_TRUE(net.Until([&] { return b.runner.Find(state)->GetInt(0) == 31; }));
}
