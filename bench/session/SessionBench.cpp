// The session server relaying many sessions at once, and one client's networked tick.
//
// The relay case drives the server with a load generator of our own: one ENet host holding every
// simulated peer (three a session, all on loopback), each sending its character's state every
// tick. Generator and server take turns on the benchmark's thread, so pinned to one core
// (taskset -c N) the wall time is the sum of both; the server's own share is its thread CPU time
// inside Poll, reported per session-tick. Latency is from a peer's send being queued to the relay
// reaching each other peer of its session.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/net/NetworkRunner.h"
#include "services/session/SessionServer.h"

using namespace Engine;
using namespace Engine::Wire;

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct SimulatedPeer {
    ENetPeer* enet = nullptr;
    bool joined = false;
    uint32_t object = NO_OBJECT;
    Clock::time_point sentAt;
};

class LoadGenerator {
public:
    LoadGenerator(uint16_t serverPort, size_t peers) : _peers(peers) {
        _host = enet_host_create(nullptr, peers, 1, 0, 0);
        enet_socket_set_option(_host->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
        enet_socket_set_option(_host->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
        _server.host = 0;
        enet_address_set_host(&_server, "127.0.0.1");
        _server.port = serverPort;
    }

    // Connects the next `count` peers (a few at a time, as players arrive).
    void Connect(size_t count) {
        for (size_t n = 0; n < count && _next < _peers.size(); ++n, ++_next) {
            _peers[_next].enet = enet_host_connect(_host, &_server, 1, PROTOCOL_VERSION);
            _peers[_next].enet->data = reinterpret_cast<void*>(_next);
            enet_peer_timeout(_peers[_next].enet, 0, 30000, 60000);
        }
    }
    ~LoadGenerator() {
        for (auto& peer : _peers) {
            if (peer.enet) enet_peer_disconnect_now(peer.enet, 0);
        }
        enet_host_destroy(_host);
    }

    void Send(size_t index, const Bytes& bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(_peers[index].enet, 0, packet) != 0) enet_packet_destroy(packet);
    }
    void Flush() { enet_host_flush(_host); }

    // Serves what has arrived; `relay` is called for each relayed update with its receiver.
    template <class OnRelay>
    void Service(OnRelay&& relay) {
        ENetEvent event;
        int result = enet_host_service(_host, &event, 0);
        while (result > 0) {
            size_t index = reinterpret_cast<size_t>(event.peer->data);
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                ++_connected;
                StartMessage start;
                start.hasName = true;
                start.name = "bench-" + std::to_string(index / 3);
                Send(index, Encode(start));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                std::span<const uint8_t> bytes(event.packet->data, event.packet->dataLength);
                auto type = PeekType(bytes);
                if (type == MessageType::Joined) {
                    _peers[index].joined = true;
                    ++_joined;
                } else if (type == MessageType::Spawned) {
                    SpawnedMessage spawned;
                    if (Decode(bytes, spawned) && spawned.token != 0) {
                        _peers[index].object = spawned.id;
                        ++_spawned;
                    }
                } else if (type == MessageType::Relayed) {
                    relay(index, bytes);
                }
                enet_packet_destroy(event.packet);
            }
            result = enet_host_check_events(_host, &event);
            if (result == 0) result = enet_host_service(_host, &event, 0);
        }
    }

    size_t Connected() const { return _connected; }
    size_t Joined() const { return _joined; }
    size_t Spawned() const { return _spawned; }
    std::vector<SimulatedPeer>& Peers() { return _peers; }

private:
    ENetHost* _host = nullptr;
    ENetAddress _server{};
    size_t _next = 0;
    std::vector<SimulatedPeer> _peers;
    size_t _connected = 0, _joined = 0, _spawned = 0;
};

void SessionServerRelay(benchmark::State& state) {
    const size_t sessions = static_cast<size_t>(state.range(0));
    const size_t peers = sessions * 3;
    Services::SessionServerOptions options;
    options.maxPeers = peers + 16;
    options.messagesPerSecond = 1e12;
    options.bytesPerSecond = 1e15;
    options.maxSessions = sessions + 16;
    Services::SessionServer server(options);
    auto port = server.Open("127.0.0.1:0");
    if (!port.IsOk()) {
        state.SkipWithError(port.Error().c_str());
        return;
    }
    double serverCpu = 0;
    auto poll = [&] {
        double before = ThreadCpuSeconds();
        server.Poll(0);
        serverCpu += ThreadCpuSeconds() - before;
    };
    LoadGenerator generator(port.Value(), peers);
    auto ignore = [](size_t, std::span<const uint8_t>) {};
    auto until = [&](auto done) {
        for (int i = 0; i < 200000 && !done(); ++i) {
            generator.Service(ignore);
            poll();
        }
        return done();
    };
    if (!until([&] {
            if (generator.Connected() == generator.Joined()) generator.Connect(30);
            return generator.Joined() == peers;
        })) {
        state.SkipWithError("the simulated peers did not all join");
        return;
    }
    ObjectDeclaration character{
        "Character", PLAYER_CHARACTER | DESPAWN_WHEN_AUTHORITY_LEAVES, 2, {Vector3{}, Vector3{}, true, int32_t{0}}};
    for (size_t i = 0; i < peers; ++i) generator.Send(i, Encode(SpawnMessage{1, character}));
    generator.Flush();
    if (!until([&] { return generator.Spawned() == peers; })) {
        state.SkipWithError("the characters were not all spawned");
        return;
    }
    // The relay of one update carries its sender's object; from it, its send time.
    std::vector<size_t> senderOf;
    for (size_t i = 0; i < peers; ++i) {
        uint32_t id = generator.Peers()[i].object;
        if (senderOf.size() <= id - SCENE_ID_LIMIT) senderOf.resize(id - SCENE_ID_LIMIT + 1);
        senderOf[id - SCENE_ID_LIMIT] = i;
    }
    std::vector<double> latencies;
    serverCpu = 0;
    int32_t tick = 0;
    size_t ticks = 0;
    for (auto _ : state) {
        ++tick;
        for (size_t i = 0; i < peers; ++i) {
            SimulatedPeer& peer = generator.Peers()[i];
            UpdateMessage update{static_cast<uint32_t>(tick),
                                 {{peer.object, 0, Vector3{float(tick), 0, float(i)}},
                                  {peer.object, 1, Vector3{0, float(tick) * 0.1f, 0}},
                                  {peer.object, 3, tick}}};
            peer.sentAt = Clock::now();
            generator.Send(i, Encode(update));
        }
        generator.Flush();
        size_t relayed = 0;
        auto onRelay = [&](size_t, std::span<const uint8_t> bytes) {
            RelayedMessage message;
            if (!Decode(bytes, message) || message.update.entries.empty()) return;
            size_t sender = senderOf[message.update.entries[0].id - SCENE_ID_LIMIT];
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - generator.Peers()[sender].sentAt).count());
            ++relayed;
        };
        for (int i = 0; i < 200000 && relayed < peers * 2; ++i) {
            poll();
            generator.Service(onRelay);
        }
        if (relayed < peers * 2) {
            state.SkipWithError("relays went missing");
            return;
        }
        ++ticks;
    }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, size_t(p * latencies.size()))];
    };
    state.counters["p50_relay_ms"] = percentile(0.50);
    state.counters["p99_relay_ms"] = percentile(0.99);
    state.counters["server_cpu_us_per_session_tick"] = ticks ? serverCpu * 1e6 / double(ticks * sessions) : 0;
    state.counters["server_messages_dropped"] = double(server.Stats().droppedWrites);
}
BENCHMARK(SessionServerRelay)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One client's networked tick in a session of three: its character and the nine altered
// characters it holds write their state, and the other two players' characters come in.
void ClientNetworkedTick(benchmark::State& state) {
    // Ticks here come as fast as they can, far above any real rate: no rate bound applies.
    Services::SessionServerOptions options;
    options.messagesPerSecond = 1e12;
    options.bytesPerSecond = 1e15;
    Services::SessionServer server(options);
    auto port = server.Open("127.0.0.1:0");
    if (!port.IsOk()) {
        state.SkipWithError(port.Error().c_str());
        return;
    }
    std::vector<std::unique_ptr<NetworkRunner>> runners;
    for (int i = 0; i < 3; ++i) {
        runners.push_back(std::make_unique<NetworkRunner>());
        runners.back()->SetRegions({{server.Region(), "127.0.0.1:" + std::to_string(port.Value())}});
    }
    constexpr float TICK = 1.0f / 60.0f;
    auto step = [&] {
        for (auto& runner : runners) runner->Tick(TICK);
        server.Poll(0);
    };
    auto until = [&](auto done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    };
    SessionStartArgs args;
    args.sessionName = "tick";
    for (auto& runner : runners) {
        (void)runner->Start(args);
        if (!until([&] { return runner->IsRunning(); })) {
            state.SkipWithError("a player did not join");
            return;
        }
    }
    ObjectDeclaration character{"Character",
                                PLAYER_CHARACTER | DESPAWN_WHEN_AUTHORITY_LEAVES,
                                2,
                                {Vector3{}, Vector3{}, true, int32_t{0}, false}};
    ObjectDeclaration altered{"Altered", GUARDED_RELEASE, 0, {Vector3{}, Vector3{}, int32_t{0}, int32_t{0}, 0.0f}};
    std::vector<uint32_t> tokens;
    for (auto& runner : runners) tokens.push_back(runner->Spawn(character));
    for (int i = 0; i < 9; ++i) tokens.push_back(runners[0]->Spawn(altered));
    if (!until([&] { return runners[2]->Objects().size() == 12 && runners[0]->Objects().size() == 12; })) {
        state.SkipWithError("the objects were not all spawned");
        return;
    }
    // Each holder moves what it holds every tick, as the characters' behaviours would.
    int frame = 0;
    for (auto& runner : runners) {
        for (NetworkObject* object : runner->Objects()) {
            object->OnChanged(0, [](NetworkObject&) {});
            object->OnTick([&frame](NetworkObject& self, float) {
                if (!self.HasStateAuthority()) return;
                self.Set(0, Vector3{float(frame) * 0.01f, 0, float(self.Id() % 7)});
                self.Set(1, Vector3{0, float(frame % 360), 0});
            });
        }
    }
    for (auto _ : state) {
        ++frame;
        runners[1]->Tick(TICK);
        runners[2]->Tick(TICK);
        server.Poll(0);
        auto start = Clock::now();
        runners[0]->Tick(TICK);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(ClientNetworkedTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
