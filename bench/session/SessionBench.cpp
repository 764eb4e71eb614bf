// The session server relaying many sessions at once, and one client's networked tick.
//
// The relay case runs the server as the daemon does: polled on a thread of its own, with its
// default bounds, pinned to the first CPU the benchmark may use. A load generator of our own
// drives it from the other CPUs (taskset -c 12-14: the server on 12, the generator on 13 and 14).
// Each simulated peer is what a game is to the server: an ENet host of its own on loopback,
// sending its character's state once a tick of the engine's fixed step (50 a second), each peer
// at a phase of its own, as players' clocks are not aligned; the second argument lines every
// peer's tick up on the same instant instead, the worst burst the server can meet. A peer is
// pumped as soon as its socket has something (a game pumps once a frame, which acknowledges
// about as often). The generator's threads take whole sessions each.
//
// Latency runs from a peer's send to the relay's arrival at each other peer's socket: each
// datagram read is looked into for relays and stamped with the kernel's receive time, so that a
// busy generator's delay in reading does not count. The server's share is its thread's CPU time
// over the measured ticks, per session-tick.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <pthread.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/net/NetworkRunner.h"
#include "services/session/SessionServer.h"

using namespace Engine;
using namespace Engine::Wire;

namespace {

using Clock = std::chrono::steady_clock;

// The engine's default fixed step.
constexpr int64_t TICK_NS = 20'000'000;
// Send times kept per peer, by tick; a relay older than this many ticks counts as missing.
constexpr uint32_t SENT_TICKS_KEPT = 256;
constexpr int MAX_GENERATOR_THREADS = 4;

int64_t RealtimeNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

clockid_t CpuClockOf(std::thread& thread) {
    clockid_t clock{};
    pthread_getcpuclockid(thread.native_handle(), &clock);
    return clock;
}

std::vector<int> AllowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
        }
    }
    return cpus;
}

void PinThisThread(int cpu, const char* name) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
    pthread_setname_np(pthread_self(), name);
}

// The measured window, in CLOCK_REALTIME nanoseconds: updates sent inside it are counted.
struct Window {
    std::atomic<int64_t> fromNs{INT64_MAX}, untilNs{INT64_MAX};
    bool Holds(int64_t ns) const {
        return ns >= fromNs.load(std::memory_order_relaxed) && ns < untilNs.load(std::memory_order_relaxed);
    }
};

struct SimulatedPeer {
    ENetHost* host = nullptr;
    ENetPeer* enet = nullptr;
    bool connected = false;
    PlayerId player = NO_PLAYER;
    uint32_t object = NO_OBJECT;
    bool spawned = false;
    int64_t tickPhaseNs = 0;
    // The kernel's receive time of the next datagram waiting on the socket, 0 if unknown.
    int64_t nextArrivalNs = 0;
    uint32_t tick = 0;
    int64_t sentNs[SENT_TICKS_KEPT] = {};
    // The last tick counted from each mate (by its place in the session), so that a datagram
    // sent again is not counted twice.
    uint32_t counted[3] = {};
};

// Runs `due` for each entry of `order` whose time has come (entries at phases within a period).
struct Schedule {
    std::vector<size_t> order;
    size_t turn = 0;
    int64_t periodStart = 0, period = 0;
    template <class Phase>
    void Arrange(size_t count, int64_t start, int64_t length, Phase&& phase) {
        order.resize(count);
        for (size_t i = 0; i < count; ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return phase(a) < phase(b); });
        periodStart = start;
        period = length;
    }
    template <class Phase, class Due>
    void Run(int64_t now, Phase&& phase, Due&& due) {
        while (!order.empty() && periodStart + phase(order[turn]) <= now) {
            due(order[turn]);
            if (++turn == order.size()) {
                turn = 0;
                periodStart += period;
            }
        }
    }
    template <class Phase>
    int64_t Next(Phase&& phase) const {
        return order.empty() ? INT64_MAX : periodStart + phase(order[turn]);
    }
};

// One generator thread: whole sessions of simulated peers, connecting, joining and spawning them,
// then ticking each at its phase and timing the relays that reach them.
class GeneratorThread {
public:
    GeneratorThread(uint16_t serverPort, size_t firstSession, size_t sessions, bool aligned, const Window& window)
        : _firstSession(firstSession), _peers(sessions * 3), _aligned(aligned), _window(window) {
        _server.host = 0;
        enet_address_set_host(&_server, "127.0.0.1");
        _server.port = serverPort;
    }
    ~GeneratorThread() { Join(); }

    void Run(int cpu) {
        _thread = std::thread([this, cpu] {
            PinThisThread(cpu, "relay-generator");
            Body();
        });
    }
    void Stop() { _stop = true; }
    void Join() {
        if (_thread.joinable()) _thread.join();
    }
    std::thread& Thread() { return _thread; }

    bool Ready() const { return _ready; }
    bool Failed() const { return _failed; }
    // Read once the thread has ended.
    const std::vector<double>& Latencies() const { return _latencies; }
    uint64_t Sent() const { return _sent; }
    size_t Lost() const { return _lost; }

private:
    void Body() {
        current = this;
        _epoll = epoll_create1(0);
        if (_epoll >= 0 && Setup()) {
            _ready = true;
            Load();
        } else {
            _failed = true;
        }
        for (auto& peer : _peers) {
            if (peer.enet) enet_peer_disconnect_now(peer.enet, 0);
            if (peer.host) enet_host_destroy(peer.host);
        }
        if (_epoll >= 0) close(_epoll);
        current = nullptr;
    }

    void Send(SimulatedPeer& peer, const Bytes& bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(peer.enet, 0, packet) != 0) enet_packet_destroy(packet);
    }

    // The kernel's receive time of the datagram waiting first on a socket, without taking it.
    static int64_t PeekArrival(ENetSocket socket) {
        char byte;
        iovec io{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        if (recvmsg(socket, &message, MSG_PEEK | MSG_DONTWAIT) < 0) return 0;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_TIMESTAMPNS) {
                timespec stamp;
                std::memcpy(&stamp, CMSG_DATA(header), sizeof(stamp));
                return int64_t(stamp.tv_sec) * 1'000'000'000 + stamp.tv_nsec;
            }
        }
        return 0;
    }

    // Pumps one peer's connection: what has arrived is taken in and acknowledged.
    template <class OnReceive>
    void Pump(size_t index, OnReceive&& receive) {
        SimulatedPeer& peer = _peers[index];
        peer.nextArrivalNs = PeekArrival(peer.host->socket);
        ENetEvent event;
        while (enet_host_service(peer.host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                peer.connected = true;
                StartMessage start;
                start.hasName = true;
                start.name = "bench-" + std::to_string(_firstSession + index / 3);
                Send(peer, Encode(start));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                receive(index, std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
                enet_packet_destroy(event.packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                // Once measuring, a peer the server dropped (a machine too busy to answer in
                // time) is counted and stays out; while setting up, it tries again.
                if (_ready) {
                    ++_lost;
                    return;
                }
                _spawned -= peer.spawned ? 1 : 0;
                peer.connected = peer.spawned = false;
                peer.player = NO_PLAYER;
                peer.enet = enet_host_connect(peer.host, &_server, 1, PROTOCOL_VERSION);
                if (!peer.enet) {
                    _failed = true;
                    return;
                }
                peer.enet->data = reinterpret_cast<void*>(index);
            }
        }
    }

    bool Setup() {
        size_t next = 0, connected = 0;
        auto deadline = Clock::now() + std::chrono::seconds(120);
        auto onSetup = [&](size_t index, std::span<const uint8_t> bytes) {
            SimulatedPeer& peer = _peers[index];
            auto type = PeekType(bytes);
            if (type == MessageType::Joined) {
                JoinedMessage message;
                if (!Decode(bytes, message)) return;
                peer.player = message.player;
                ObjectDeclaration character{"Character",
                                            PLAYER_CHARACTER | DESPAWN_WHEN_AUTHORITY_LEAVES,
                                            2,
                                            {Vector3{}, Vector3{}, true, int32_t{0}}};
                Send(peer, Encode(SpawnMessage{1, character}));
            } else if (type == MessageType::Spawned) {
                SpawnedMessage message;
                if (Decode(bytes, message) && message.token != 0 && !peer.spawned) {
                    peer.object = message.id;
                    peer.spawned = true;
                    ++_spawned;
                }
            }
        };
        while (_spawned < _peers.size() && !_failed && !_stop && Clock::now() < deadline) {
            // A few at a time, as players arrive; a slow one holds up no others.
            if (next < _peers.size() && next - connected < 30) {
                for (size_t n = next - connected; n < 30 && next < _peers.size(); ++n, ++next) {
                    SimulatedPeer& peer = _peers[next];
                    peer.host = enet_host_create(nullptr, 1, 1, 0, 0);
                    if (!peer.host) return false;
                    int on = 1;
                    setsockopt(peer.host->socket, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof(on));
                    peer.host->intercept = &GeneratorThread::Intercept;
                    epoll_event watch{};
                    watch.events = EPOLLIN;
                    watch.data.u64 = next;
                    if (epoll_ctl(_epoll, EPOLL_CTL_ADD, peer.host->socket, &watch) != 0) return false;
                    peer.enet = enet_host_connect(peer.host, &_server, 1, PROTOCOL_VERSION);
                    if (!peer.enet) return false;
                    peer.enet->data = reinterpret_cast<void*>(next);
                }
            }
            connected = 0;
            for (size_t i = 0; i < next; ++i) {
                Pump(i, onSetup);
                enet_host_flush(_peers[i].host);
                connected += _peers[i].connected ? 1 : 0;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (_spawned < _peers.size()) return false;
        // Phases spread evenly over the tick (or every tick at the same instant).
        for (size_t i = 0; i < _peers.size(); ++i) {
            double global = double(_firstSession * 3 + i);
            _peers[i].tickPhaseNs = _aligned ? 0 : int64_t(std::fmod(global * 0.6180339887, 1.0) * double(TICK_NS));
        }
        return true;
    }

    void Load() {
        // Ticks count from a whole tick, the same instant for every generator thread.
        int64_t start = (RealtimeNs() / TICK_NS + 1) * TICK_NS;
        auto tickPhase = [&](size_t i) { return _peers[i].tickPhaseNs; };
        Schedule ticks;
        ticks.Arrange(_peers.size(), start, TICK_NS, tickPhase);
        auto ignore = [](size_t, std::span<const uint8_t>) {};
        auto tick = [&](size_t index) {
            SimulatedPeer& peer = _peers[index];
            uint32_t number = ++peer.tick;
            UpdateMessage update{number,
                                 {{peer.object, 0, Vector3{float(number), 0, float(index)}},
                                  {peer.object, 1, Vector3{0, float(number) * 0.1f, 0}},
                                  {peer.object, 3, int32_t(number)}}};
            int64_t now = RealtimeNs();
            peer.sentNs[number % SENT_TICKS_KEPT] = now;
            if (_window.Holds(now)) ++_sent;
            Send(peer, Encode(update));
            enet_host_flush(peer.host);
        };
        std::vector<epoll_event> ready(256);
        while (!_stop) {
            ticks.Run(RealtimeNs(), tickPhase, tick);
            int64_t wait = ticks.Next(tickPhase) - RealtimeNs();
            int count =
                epoll_wait(_epoll, ready.data(), int(ready.size()), wait > 1'000'000 ? int(wait / 1'000'000) : 0);
            for (int i = 0; i < count; ++i) Pump(size_t(ready[i].data.u64), ignore);
        }
    }

    void Relayed(SimulatedPeer& receiver, size_t index, std::span<const uint8_t> payload, int64_t arrivedNs) {
        if (PeekType(payload) != MessageType::Relayed) return;
        RelayedMessage message;
        if (!Decode(payload, message)) return;
        size_t session = index / 3;
        for (size_t slot = 0; slot < 3; ++slot) {
            const SimulatedPeer& sender = _peers[session * 3 + slot];
            if (sender.player != message.from) continue;
            uint32_t tick = message.update.tick;
            if (tick <= receiver.counted[slot] || tick > sender.tick || tick + SENT_TICKS_KEPT <= sender.tick) return;
            receiver.counted[slot] = tick;
            int64_t sent = sender.sentNs[tick % SENT_TICKS_KEPT];
            if (_window.Holds(sent)) _latencies.push_back(double(arrivedNs - sent) * 1e-6);
            return;
        }
    }

    // Looks into each datagram a peer reads for the relays it carries, stamped with the time the
    // kernel received it.
    static int Intercept(ENetHost* host, ENetEvent*) {
        GeneratorThread* self = current;
        if (!self || host->peerCount != 1 || host->receivedDataLength < sizeof(enet_uint16)) return 0;
        size_t index = reinterpret_cast<size_t>(host->peers[0].data);
        if (index >= self->_peers.size() || self->_peers[index].host != host) return 0;
        const uint8_t* data = host->receivedData;
        size_t length = host->receivedDataLength, offset = sizeof(enet_uint16);
        enet_uint16 flags = ENET_NET_TO_HOST_16(*reinterpret_cast<const enet_uint16*>(data));
        if (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return 0;
        if (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) offset += sizeof(enet_uint16);
        // This datagram's time was peeked before it was read; the next one's is peeked now.
        SimulatedPeer& peer = self->_peers[index];
        int64_t arrived = peer.nextArrivalNs != 0 ? peer.nextArrivalNs : RealtimeNs();
        peer.nextArrivalNs = PeekArrival(host->socket);
        while (offset + sizeof(ENetProtocolCommandHeader) <= length) {
            uint8_t command = data[offset] & ENET_PROTOCOL_COMMAND_MASK;
            size_t size = enet_protocol_command_size(command);
            if (size == 0 || offset + size > length) break;
            if (command == ENET_PROTOCOL_COMMAND_SEND_RELIABLE) {
                ENetProtocolSendReliable send;
                std::memcpy(&send, data + offset, sizeof(send));
                size_t payload = ENET_NET_TO_HOST_16(send.dataLength);
                if (offset + size + payload > length) break;
                self->Relayed(peer, index, std::span<const uint8_t>(data + offset + size, payload), arrived);
                offset += size + payload;
            } else if (command == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE ||
                       command == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT ||
                       command == ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED ||
                       command == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT) {
                break;  // a relay is small and reliable: this is a piece of something else
            } else {
                offset += size;
            }
        }
        return 0;
    }
    static thread_local GeneratorThread* current;

    ENetAddress _server{};
    int _epoll = -1;
    size_t _firstSession;
    std::vector<SimulatedPeer> _peers;
    bool _aligned;
    const Window& _window;
    std::vector<double> _latencies;
    uint64_t _sent = 0;
    size_t _spawned = 0;
    std::atomic<size_t> _lost{0};
    std::thread _thread;
    std::atomic<bool> _stop{false}, _ready{false}, _failed{false};
};

thread_local GeneratorThread* GeneratorThread::current = nullptr;

void SessionServerRelay(benchmark::State& state) {
    const size_t sessions = static_cast<size_t>(state.range(0));
    const bool aligned = state.range(1) != 0;
    std::vector<int> cpus = AllowedCpus();
    if (cpus.empty()) cpus.push_back(0);
    const int serverCpu = cpus[0];
    std::vector<int> generatorCpus(cpus.begin() + (cpus.size() > 1 ? 1 : 0), cpus.end());

    // The daemon's server, bounds and all.
    Services::SessionServer server;
    auto port = server.Open("127.0.0.1:0");
    if (!port.IsOk()) {
        state.SkipWithError(port.Error().c_str());
        return;
    }
    std::atomic<bool> stopServer{false};
    std::thread serving([&] {
        PinThisThread(serverCpu, "relay-server");
        // As SessionServer::Start serves.
        while (!stopServer.load(std::memory_order_relaxed)) server.Poll(5);
    });

    Window window;
    const size_t threads = std::min<size_t>({generatorCpus.size(), MAX_GENERATOR_THREADS, sessions});
    std::vector<std::unique_ptr<GeneratorThread>> generators;
    for (size_t t = 0, first = 0; t < threads; ++t) {
        size_t share = sessions / threads + (t < sessions % threads ? 1 : 0);
        generators.push_back(std::make_unique<GeneratorThread>(port.Value(), first, share, aligned, window));
        generators.back()->Run(generatorCpus[t]);
        first += share;
    }
    auto stopAll = [&] {
        for (auto& generator : generators) generator->Stop();
        for (auto& generator : generators) generator->Join();
        stopServer = true;
        serving.join();
    };
    auto all = [&](auto test) {
        return std::all_of(generators.begin(), generators.end(), [&](const auto& g) { return test(*g); });
    };
    auto any = [&](auto test) {
        return std::any_of(generators.begin(), generators.end(), [&](const auto& g) { return test(*g); });
    };
    while (!all([](const GeneratorThread& g) { return g.Ready(); }) &&
           !any([](const GeneratorThread& g) { return g.Failed(); })) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (any([](const GeneratorThread& g) { return g.Failed(); })) {
        stopAll();
        state.SkipWithError("the simulated peers did not all join and spawn");
        return;
    }
    // A second of ticks to settle before measuring.
    std::this_thread::sleep_for(std::chrono::seconds(1));

    clockid_t serverClock = CpuClockOf(serving);
    std::vector<clockid_t> generatorClocks;
    for (auto& generator : generators) generatorClocks.push_back(CpuClockOf(generator->Thread()));
    std::vector<double> generatorCpuBefore;
    for (clockid_t clock : generatorClocks) generatorCpuBefore.push_back(CpuSeconds(clock));
    double serverCpuBefore = CpuSeconds(serverClock);
    Services::SessionServerStats statsBefore = server.Stats();
    auto measuredFrom = Clock::now();
    window.fromNs = RealtimeNs();
    auto nextTick = measuredFrom;
    for (auto _ : state) {
        nextTick += std::chrono::nanoseconds(TICK_NS);
        std::this_thread::sleep_until(nextTick);
    }
    window.untilNs = RealtimeNs();
    double measuredSeconds = std::chrono::duration<double>(Clock::now() - measuredFrom).count();
    double serverCpuSeconds = CpuSeconds(serverClock) - serverCpuBefore;
    Services::SessionServerStats statsAfter = server.Stats();
    double generatorBusiest = 0;
    for (size_t t = 0; t < generatorClocks.size(); ++t) {
        generatorBusiest = std::max(generatorBusiest, CpuSeconds(generatorClocks[t]) - generatorCpuBefore[t]);
    }
    // Relays still on their way when measuring ended are let in before the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stopAll();

    std::vector<double> latencies;
    uint64_t sent = 0;
    size_t lost = 0;
    for (auto& generator : generators) {
        latencies.insert(latencies.end(), generator->Latencies().begin(), generator->Latencies().end());
        sent += generator->Sent();
        lost += generator->Lost();
    }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        return latencies.empty() ? 0.0
                                 : latencies[std::min(latencies.size() - 1, size_t(p * double(latencies.size())))];
    };
    double sessionTicks = measuredSeconds * 1e9 / double(TICK_NS) * double(sessions);
    state.counters["p50_relay_ms"] = percentile(0.50);
    state.counters["p99_relay_ms"] = percentile(0.99);
    state.counters["max_relay_ms"] = latencies.empty() ? 0.0 : latencies.back();
    // Each update sent is relayed to the two other peers of its session.
    state.counters["relays_missing"] = double(sent * 2) - double(latencies.size());
    state.counters["server_cpu_us_per_session_tick"] = serverCpuSeconds * 1e6 / sessionTicks;
    state.counters["server_core_busy"] = serverCpuSeconds / measuredSeconds;
    state.counters["server_datagrams_per_session_tick"] =
        double(statsAfter.datagramsReceived - statsBefore.datagramsReceived + statsAfter.datagramsSent -
               statsBefore.datagramsSent) /
        sessionTicks;
    state.counters["generator_core_busy"] = generatorBusiest / measuredSeconds;
    state.counters["server_cpu_shared"] = generatorCpus.front() == serverCpu ? 1 : 0;
    state.counters["server_dropped_writes"] = double(statsAfter.droppedWrites);
    state.counters["server_cut_offs"] = double(statsAfter.cutOffs);
    // Peers the server let go of, as unanswering, while the load ran.
    state.counters["peers_lost"] = double(lost);
}
BENCHMARK(SessionServerRelay)
    ->ArgNames({"sessions", "aligned"})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({300, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Iterations(250)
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
    ObjectDeclaration altered{"Altered", GUARDED_AUTHORITY, 0, {Vector3{}, Vector3{}, int32_t{0}, int32_t{0}, 0.0f}};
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
