// halvane-services as a real process on loopback, its store SQLite (a fresh file) or PostgreSQL
// (HALVANE_SERVICES_TEST_DB; tests/services/with_postgres.sh sets a throwaway cluster up):
//   - 100 connected clients upload to one day's board, all at one instant or spread over a second,
//     each upload read, inserted by the board's rules, written conditionally and retried on a
//     conflict; the board must end as the top five of every upload (none lost). p50/p99: from the
//     first read to the answer that stored it.
//   - board reads sent at 1,000 a second (open loop, on schedule whether or not answers are late);
//     p99 of their answers.
//   - the collector: batches of 1,000 events; events stored per second of the daemon's own CPU
//     time (the daemon pinned to one core with --cpu N, default 0).
// Run pinned: taskset -c 1 build/release/bench/bench_services (the daemon goes to core 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <fstream>
#include <mutex>

#include "services/backend/Leaderboard.h"
#include "tests/services/daemon/Daemon.h"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using DaemonTest::Daemon;

std::filesystem::path Scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("halvane-bench-services-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

std::vector<std::string> Pinned() {
    const char* cpu = std::getenv("HALVANE_BENCH_SERVICES_CPU");
    return {"taskset", "-c", cpu && *cpu ? cpu : "0"};
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(p * (values.size() - 1) + 0.5));
    return values[at];
}

std::string SignIn(int port, const std::string& name) {
    httplib::Client client("127.0.0.1", port);
    auto answer =
        client.Post("/v1/accounts/signin",
                    Json{{"install_key", DaemonTest::Unique("bench-install-key") + name}, {"name", name}}.dump(),
                    "application/json");
    if (!answer || answer->status != 200) return "";
    return Json::parse(answer->body)["token"].get<std::string>();
}

// CPU seconds the process has used (user + system).
double CpuSeconds(pid_t pid) {
    // The daemon runs under sh's exec, so the pid is the daemon's own.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
        if (i == 15) break;
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void BM_HundredClientsUploadToOneDaysBoard(benchmark::State& state) {
    constexpr int CLIENTS = 100;
    std::vector<double> latencies;
    long conflicts = 0, stored = 0, lost = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string board = DaemonTest::Unique("bench_board");
        Daemon daemon(Daemon::Store(Scratch()), Scratch() / "board.log",
                      {"--leaderboard-child", board, "--threads", "128"});
        const int port = daemon.Start(Pinned());
        if (port <= 0) return state.SkipWithError("the daemon did not start");
        std::vector<std::string> tokens;
        for (int c = 0; c < CLIENTS; ++c) tokens.push_back(SignIn(port, "Runner " + std::to_string(c)));
        std::mutex mutex;
        std::barrier start(CLIENTS + 1);
        std::vector<std::thread> clients;
        for (int c = 0; c < CLIENTS; ++c) {
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                client.set_read_timeout(std::chrono::seconds(10));
                const std::string name = "Runner " + std::to_string(c);
                const int room = c + 1;
                const std::string today = DaemonTest::TodayUtc();
                // Connected before the clock starts, as a game is by the time its run ends.
                client.Get("/v1/health");
                start.arrive_and_wait();
                std::this_thread::sleep_for(std::chrono::microseconds(state.range(0) * 1000LL * c / CLIENTS));
                const auto begun = Clock::now();
                long mine = 0;
                for (;;) {
                    auto read = client.Get("/v1/db/" + board);
                    if (!read || read->status != 200) break;
                    const Json body = Json::parse(read->body);
                    const auto day = Services::BoardOfDay(Services::ReadStoredBoard(body["value"].dump()), today);
                    // As the game offers it: only a run that is in today's top five.
                    if (day.size() >= Services::BOARD_SIZE &&
                        std::none_of(day.begin(), day.end(), [&](const auto& e) { return e.room <= room; })) {
                        break;
                    }
                    const auto next = Services::InsertEntry(day, name, room, today);
                    auto written = client.Put("/v1/db/" + board,
                                              {{"If-Match", std::to_string(body["version"].get<long>())},
                                               {"Authorization", "Bearer " + tokens[c]}},
                                              Services::BoardText(next), "application/json");
                    if (written && written->status == 409) {
                        ++mine;
                        continue;
                    }
                    std::lock_guard lock(mutex);
                    conflicts += mine;
                    if (written && written->status == 200) {
                        ++stored;
                        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
                    } else {
                        ++lost;
                        std::fprintf(stderr, "upload of %d: %s\n", room,
                                     written ? (std::to_string(written->status) + " " + written->body).c_str()
                                             : httplib::to_string(written.error()).c_str());
                    }
                    break;
                }
            });
        }
        state.ResumeTiming();
        start.arrive_and_wait();
        for (std::thread& t : clients) t.join();
        state.PauseTiming();
        // Every upload kept: the board is the top five of all hundred runs.
        httplib::Client client("127.0.0.1", port);
        auto read = client.Get("/v1/db/" + board);
        const auto final = read ? Services::ReadStoredBoard(Json::parse(read->body)["value"].dump())
                                : std::vector<Services::BoardEntry>{};
        for (int place = 1; place <= 5; ++place) {
            if (final.size() != 5 || final[place - 1].room != CLIENTS + 1 - place) ++lost;
        }
        daemon.Stop();
        state.ResumeTiming();
    }
    state.counters["uploads_stored"] = static_cast<double>(stored);
    state.counters["conflicts_retried"] = static_cast<double>(conflicts);
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    if (lost > 0) state.SkipWithError("an upload was lost or refused");
}
// Argument: the milliseconds over which the hundred uploads start (0: all at the same instant).
BENCHMARK(BM_HundredClientsUploadToOneDaysBoard)
    ->Arg(0)
    ->Arg(1000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BoardReadsAtAThousandASecond(benchmark::State& state) {
    constexpr int RATE = 1000, SENDERS = 4;
    const std::string board = DaemonTest::Unique("bench_board");
    Daemon daemon(Daemon::Store(Scratch()), Scratch() / "reads.log", {"--leaderboard-child", board});
    const int port = daemon.Start(Pinned());
    if (port <= 0) return state.SkipWithError("the daemon did not start");
    const std::string token = SignIn(port, "Reader");
    {
        httplib::Client client("127.0.0.1", port);
        // A full board, one upload per entry as the game makes them.
        std::vector<Services::BoardEntry> board5;
        for (int i = 0; i < 5; ++i) {
            board5 = Services::InsertEntry(board5, "Reader", 20 - i, DaemonTest::TodayUtc());
            client.Put("/v1/db/" + board, {{"If-Match", std::to_string(i)}, {"Authorization", "Bearer " + token}},
                       Services::BoardText(board5), "application/json");
        }
    }
    std::vector<double> latencies;
    long failed = 0;
    for (auto _ : state) {
        std::mutex mutex;
        std::vector<std::thread> senders;
        const auto begin = Clock::now() + std::chrono::milliseconds(20);
        const int perSender = RATE * 2 / SENDERS;  // two seconds
        for (int s = 0; s < SENDERS; ++s) {
            senders.emplace_back([&, s] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                std::vector<double> mine;
                long bad = 0;
                for (int i = 0; i < perSender; ++i) {
                    // Each read has its slot on the schedule; a late answer makes the next late too,
                    // and that lateness counts.
                    const auto due = begin + std::chrono::microseconds((i * SENDERS + s) * 1000000LL / RATE);
                    std::this_thread::sleep_until(due);
                    auto answer = client.Get("/v1/db/" + board);
                    if (!answer || answer->status != 200) ++bad;
                    mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
                }
                std::lock_guard lock(mutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
                failed += bad;
            });
        }
        for (std::thread& t : senders) t.join();
    }
    daemon.Stop();
    state.counters["reads"] = static_cast<double>(latencies.size());
    state.counters["failed"] = static_cast<double>(failed);
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
}
BENCHMARK(BM_BoardReadsAtAThousandASecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CollectorStoresBatches(benchmark::State& state) {
    constexpr int BATCH = 1000, SENDERS = 4, BATCHES_EACH = 25;
    Daemon daemon(Daemon::Store(Scratch()), Scratch() / "collector.log");
    const int port = daemon.Start(Pinned());
    if (port <= 0) return state.SkipWithError("the daemon did not start");
    Json events = Json::array();
    for (int i = 0; i < BATCH; ++i) {
        Json event = {
            {"name", i % 3 ? "level_start" : "ad_shown"}, {"time", 1798459200 + i}, {"install", std::string(64, 'f')}};
        if (i % 2) event["param"] = {{"name", "level"}, {"value", i % 12}};
        events.push_back(std::move(event));
    }
    const std::string body = Json{{"events", events}}.dump();
    long stored = 0, failed = 0;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double cpuBefore = CpuSeconds(daemon.Pid());
        const auto begun = Clock::now();
        std::vector<std::thread> senders;
        std::atomic<long> ok{0}, bad{0};
        for (int s = 0; s < SENDERS; ++s) {
            senders.emplace_back([&] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                client.set_read_timeout(std::chrono::seconds(30));
                for (int b = 0; b < BATCHES_EACH; ++b) {
                    auto answer = client.Post("/v1/analytics/events", body, "application/json");
                    if (answer && answer->status == 202) {
                        ok += BATCH;
                    } else {
                        ++bad;
                    }
                }
            });
        }
        for (std::thread& t : senders) t.join();
        wall += std::chrono::duration<double>(Clock::now() - begun).count();
        cpu += CpuSeconds(daemon.Pid()) - cpuBefore;
        stored += ok;
        failed += bad;
    }
    daemon.Stop();
    state.counters["events_stored"] = static_cast<double>(stored);
    state.counters["failed_batches"] = static_cast<double>(failed);
    state.counters["events_per_daemon_cpu_s"] = cpu > 0 ? stored / cpu : 0;
    state.counters["events_per_wall_s"] = wall > 0 ? stored / wall : 0;
}
BENCHMARK(BM_CollectorStoresBatches)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
