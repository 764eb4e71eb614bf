/*
 * Plays a bare ENet host against a real client runner, to see how the client copes with input that
 * breaks the protocol. The raw server answers the client's Start with a Joined message; the test
 * then queues up to 20000 encoded messages on it, some with bytes overwritten at random. One step
 * services the server and then ticks the client on the same thread, so packets move only when the
 * test steps. The generator has a fixed seed, which gives each run the same choices. At the end
 * the client must still be running, hold a bounded number of objects and obey a shutdown message.
 */
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <random>

#include "tests/services/session/SessionTestSupport.h"

using namespace SessionTest;

namespace {

// A server that lets a client join and then sends it whatever bytes it likes.
class RawServer {
public:
    RawServer() {
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        // Port 0 lets the system pick a free port, so the real one has to be read back from the
        // bound socket.
        address.port = 0;
        _host = enet_host_create(&address, 4, 1, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(_host->socket, &bound);
        _port = bound.port;
    }
    ~RawServer() { enet_host_destroy(_host); }

    std::string Address() const { return "127.0.0.1:" + std::to_string(_port); }
    bool HasClient() const { return _client != nullptr; }

    // ENet owns a packet only once enet_peer_send has accepted it; with no client, or on a failed
    // send, it is destroyed here. The null check comes first so that no send is tried without a
    // peer. An accepted packet is only queued until the host is next serviced or flushed.
    void Send(const Bytes& bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (!_client || enet_peer_send(_client, 0, packet) != 0) enet_packet_destroy(packet);
    }

    // Takes the waiting events with a timeout of 0, so the thread goes straight on to tick the
    // client. A received packet belongs to the caller and is destroyed once its type has been
    // read. The flush at the end sends what was queued meanwhile, the Joined reply included.
    void Service() {
        ENetEvent event;
        while (enet_host_service(_host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) _client = event.peer;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) _client = nullptr;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                // The client's start: let it in.
                if (PeekType({event.packet->data, event.packet->dataLength}) == MessageType::Start) {
                    Send(Encode(JoinedMessage{0, "hostile", "local", 3, -1, PUBLIC_PROPERTIES}));
                }
                enet_packet_destroy(event.packet);
            }
        }
        enet_host_flush(_host);
    }

private:
    ENetHost* _host = nullptr;
    ENetPeer* _client = nullptr;
    uint16_t _port = 0;
};

}  // namespace

// Random, mutated and contradictory messages from the server: the client checks each before use,
// stays within its limits and keeps running.
TEST(HostileServer, TheClientChecksEveryMessageFromTheServer) {
    RawServer server;
    Client client;
    client.runner.SetRegions({{"local", server.Address()}});
    ASSERT_TRUE(client.runner.Start(PublicStart()).IsOk());
    int callbacks = 0;
    // Set before the join, so that objects spawned from the first message on get their handlers.
    // The shared counter later shows that some messages took effect.
    client.runner.Callbacks().spawned = [&](NetworkObject& object) {
        for (size_t i = 0; i < object.PropertyCount(); ++i) object.OnChanged(i, [&](NetworkObject&) { ++callbacks; });
        for (uint8_t i = 0; i < 4; ++i) {
            object.OnRpc(i, [&](NetworkObject&, const RpcArgument&, PlayerId) { ++callbacks; });
        }
        object.OnAuthorityChanged([&](NetworkObject&) { ++callbacks; });
    };
    auto step = [&] {
        server.Service();
        client.runner.Tick(TICK);
    };
    for (int i = 0; i < 5000 && !client.runner.IsRunning(); ++i) step();
    ASSERT_TRUE(client.runner.IsRunning());

    // Properties 0 to 3 are an int, a vector, an array of eight ints and a bool. Some seeds
    // contradict this before any byte is changed: one writes an array of three to property 2, and
    // another names property 9.
    ObjectDeclaration declaration{"Thing", 0, 0, {int32_t{0}, Vector3{}, IntArray(8, 0), true}};
    std::vector<Bytes> seeds = {
        Encode(SpawnedMessage{70000, 0, 0, false, declaration, true, declaration.defaults}),
        Encode(SpawnedMessage{70001, 0, 1, false, declaration, false, {}}),
        Encode(RelayedMessage{1, UpdateMessage{1, {{70000, 0, int32_t{5}}, {70001, 2, IntArray(8, 1)}}}}),
        Encode(RelayedMessage{1, UpdateMessage{2, {{70000, 2, IntArray(3, 1)}, {70000, 9, true}}}}),
        Encode(AuthorityMessage{70000, 0}),
        Encode(AuthorityMessage{70001, NO_PLAYER}),
        Encode(RpcDeliveredMessage{1, RpcMessage{70000, 1, int32_t{2}}}),
        Encode(MessageType::PlayerJoined, PlayerMessage{1}),
        Encode(MessageType::PlayerLeft, PlayerMessage{0}),
        Encode(MessageType::Despawned, ObjectIdMessage{70001}),
        Encode(MessageType::AuthorityDenied, ObjectIdMessage{70000}),
        Encode(MessageType::CustomPropertiesChanged, SetCustomPropertiesMessage{PUBLIC_PROPERTIES}),
        Encode(JoinedMessage{0, "again", "local", 3, -1, {}}),
    };
    std::mt19937 random(77);
    uint32_t nextId = 80000;
    for (int i = 0; i < 20000 && client.runner.IsRunning(); ++i) {
        // A copy, so that the changes below leave the seed intact for later rounds.
        Bytes bytes = seeds[random() % seeds.size()];
        if (random() % 3 == 0) {
            // The bound is drawn anew at each check: the first change is certain, a second follows
            // in about two of three cases, a third in one of three after that, and a fourth cannot
            // happen.
            for (int f = 0; f < 1 + static_cast<int>(random() % 3); ++f) {
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            }
        } else if (random() % 8 == 0) {
            // Many distinct objects: the client holds no more than a session may.
            bytes = Encode(SpawnedMessage{nextId++, 0, 1, false, declaration, false, {}});
        }
        server.Send(bytes);
        // Messages pile up between steps, so the client meets them in batches of about a hundred
        // instead of one per tick.
        if (i % 100 == 0) step();
    }
    // Further steps work off what is still queued before the counts are read.
    for (int i = 0; i < 200; ++i) step();
    EXPECT_TRUE(client.runner.IsRunning());
    // Together with the callback count this shows that both paths ran: some messages were refused
    // and others were applied. Without the two checks, a client that received nothing would pass
    // as well.
    EXPECT_GT(client.runner.Stats().rejectedMessages, 0u);
    EXPECT_GT(callbacks, 0);
    EXPECT_LE(client.runner.Objects().size(), MAX_OBJECTS_PER_SESSION);
    for (NetworkObject* object : client.runner.Objects()) {
        // An assert, because the read of property 2 below relies on the count.
        ASSERT_EQ(object->PropertyCount(), 4u);
        EXPECT_EQ(object->GetIntArray(2).size(), 8u) << "a value of another shape never replaced the declared one";
    }
    // And the end it is told of still ends it.
    server.Send(Encode(ShutdownMessage{ShutdownReason::ServerClosing}));
    for (int i = 0; i < 5000 && !client.shutdown; ++i) step();
    EXPECT_EQ(client.shutdown, ShutdownReason::ServerClosing);
}
