// Start-up and memory of the real executable, one fresh process per iteration: CPU time (every
// thread's, summed) to the menu's first frame headless and to the first frame shown in a window, and
// resident memory at the menu and on a ride's first floor, headless and in a window. The process
// reports these moments itself (its "process" trace); the time shown is its CPU time at that moment,
// wall_ms the wall-clock time from the launch, both medians over the iterations; with a window,
// window_cpu_ms is the CPU time once the window and its GL context were made, the share of the
// start-up that the display's driver and the process's libraries take before the game's own work. Aims: the menu
// headless under 50 ms, the first window frame under 100 ms, resident memory under 40 MB headless
// and under 150 MB in a window on a floor.
//
// The ride through the themes (BM_RideThroughTheThemesHeadless) plays eight floors of a player's
// second ride, whose floors take the themes in turn (the first ride always plays the same one),
// through the cards screen between floors as a player goes, where the next theme is drawn: resident
// memory at each floor's first frame (floorN_mb) and once the floor has stood a while and the heap
// the floors before let go has been handed back (floorN_settled_mb), medians over the runs, and the
// largest of each (first_mb, settled_mb); the time shown is the CPU time to the last floor's first
// frame. The themes come in the order the fixed seed gives; the label names them.
//
// The process alone (BM_TheProcessAlone) is a run that shows its version and exits: what the dynamic
// loader's binding of the linked libraries and the process's start and end cost before any of the
// game's own work, the floor under every other case.
//
// Pin the bench to one core (taskset -c N): the game inherits it. The window cases need a display
// (xvfb-run) and are skipped without one. HALVANE_EXECUTABLE in the environment times another build
// of the game than the one built with the bench, for before and after figures side by side.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/ProfileLocation.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A run that has not reached its moment within this long is broken.
constexpr auto DEADLINE = std::chrono::seconds(30);

// A ride's first floor, as a player asks for it from the menu.
constexpr const char* TO_A_FLOOR = R"([
  {"expect": {"state": "Menu", "screen": "Menu"}, "within": 2},
  {"request": "LobbyInit"},
  {"expect": {"state": "Lobby", "screen": "LobbyNew"}, "within": 2},
  {"request": "BpNext"},
  {"expect": {"field": "TotalMachines", "atLeast": 1}, "within": 5},
  {"wait": 30}
])";

// HALVANE_EXECUTABLE in the environment runs another build of the game (before and after figures
// side by side); the one built with the bench otherwise.
const char* Executable() {
    const char* other = std::getenv("HALVANE_EXECUTABLE");
    return other && *other ? other : HALVANE_EXECUTABLE;
}

struct Moment {
    double cpuMs = 0;
    double wallMs = 0;
    double rssMb = 0;
    // With a window: the CPU time once the window and its GL context were made, before the game
    // started anything of its own (what the display's driver costs, which no change of ours moves).
    std::optional<double> windowCpuMs;
};

// A temporary profile directory for one run.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-startup-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// Runs the game with `args` (and `env` added to this process's environment), handing `line` each
// JSON line it prints with the time since the launch, until `line` says it has seen enough, the game
// ends or DEADLINE passes; then stops it.
void ReadTrace(std::vector<std::string> args, const std::vector<std::string>& env,
               const std::function<bool(const nlohmann::json&, Clock::duration)>& line) {
    args.insert(args.begin(), Executable());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> added = env;
    std::vector<char*> envp;
    for (std::string& entry : added) envp.push_back(entry.data());
    for (char** entry = environ; *entry; ++entry) envp.push_back(*entry);
    envp.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto launched = Clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return;
    }

    bool enough = false;
    std::string buffer;
    char chunk[4096];
    while (!enough && Clock::now() - launched < DEADLINE) {
        pollfd ready{out[0], POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        const ssize_t read = ::read(out[0], chunk, sizeof(chunk));
        if (read <= 0) break;
        const auto now = Clock::now();
        buffer.append(chunk, static_cast<size_t>(read));
        for (size_t end; !enough && (end = buffer.find('\n')) != std::string::npos; buffer.erase(0, end + 1)) {
            const auto parsed = nlohmann::json::parse(buffer.substr(0, end), nullptr, false);
            if (parsed.is_object()) enough = line(parsed, now - launched);
        }
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out[0]);
}

// Runs the game with `args` and the process trace until it reports `event` (about `what`, when
// given), then stops it; nullopt when it never did.
std::optional<Moment> RunUntil(std::vector<std::string> args, const std::string& event, const std::string& what) {
    TempDir profile;
    args.insert(args.end(), {"--profile-dir", profile.path.string(), "--trace", "process"});
    std::optional<Moment> moment;
    std::optional<double> window;
    ReadTrace(args, {}, [&](const nlohmann::json& line, Clock::duration since) {
        if (line.value("cat", "") != "process") return false;
        if (line.value("event", "") == "window") window = line.value("cpu_ms", 0.0);
        if (line.value("event", "") != event) return false;
        if (!what.empty() && line.value("what", "") != what) return false;
        moment = Moment{line.value("cpu_ms", 0.0), std::chrono::duration<double, std::milli>(since).count(),
                        line.value("rss_kb", 0.0) / 1024, window};
        return true;
    });
    return moment;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

void Measure(benchmark::State& state, std::vector<std::string> args, const std::string& event,
             const std::string& what) {
    std::vector<double> cpu, wall, rss, window;
    for (auto _ : state) {
        const std::optional<Moment> moment = RunUntil(args, event, what);
        if (!moment) {
            state.SkipWithError(("the game never reported " + event + " " + what).c_str());
            return;
        }
        state.SetIterationTime(moment->cpuMs / 1e3);
        cpu.push_back(moment->cpuMs);
        wall.push_back(moment->wallMs);
        rss.push_back(moment->rssMb);
        if (moment->windowCpuMs) window.push_back(*moment->windowCpuMs);
    }
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["wall_ms"] = Median(wall);
    state.counters["rss_mb"] = Median(rss);
    if (!window.empty()) state.counters["window_cpu_ms"] = Median(window);
}

// The CPU time (every thread's) of a run of the game with `args` to its own end; nullopt when it
// could not be started or failed.
std::optional<double> RunToTheEnd(std::vector<std::string> args) {
    args.insert(args.begin(), Executable());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    auto ms = [](timeval t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_TheProcessAlone(benchmark::State& state) {
    std::vector<double> cpu;
    for (auto _ : state) {
        const std::optional<double> ms = RunToTheEnd({"--version"});
        if (!ms) return state.SkipWithError("halvane --version did not run to a clean end");
        state.SetIterationTime(*ms / 1e3);
        cpu.push_back(*ms);
    }
    state.counters["cpu_ms"] = Median(cpu);
}

// A scenario file that lives as long as the case.
struct ScenarioFile {
    TempDir dir;
    std::string path = (dir.path / "scenario.json").string();
    explicit ScenarioFile(const std::string& steps = TO_A_FLOOR) { std::ofstream(path) << steps; }
};

// The floors of the ride through the themes, and the seed that orders its themes.
constexpr int RIDE_FLOORS = 8;
constexpr const char* RIDE_SEED = "HALVANE_SEED=7";

// From the menu to the lobby, where the first floor's theme is drawn while the player looks round,
// into the elevator, then from each floor through the cards screen (a second there, as a player reads
// the cards, while the next theme is drawn) to the next; every floor stands a second.
std::string RideScenario() {
    nlohmann::json steps = nlohmann::json::parse(R"([
      {"expect": {"state": "Menu", "screen": "Menu"}, "within": 2},
      {"request": "LobbyInit"},
      {"expect": {"state": "Lobby", "screen": "LobbyNew"}, "within": 2},
      {"wait": 1},
      {"request": "BpNext"},
      {"expect": {"state": "Play", "screen": "Play"}, "within": 5},
      {"wait": 1}
    ])");
    for (int floor = 1; floor < RIDE_FLOORS; ++floor) {
        for (const char* step :
             {R"({"request": "Cards"})", R"({"expect": {"state": "Cards", "screen": "Cards"}, "within": 3})",
              R"({"wait": 1})", R"({"tap": "Go"})"})
            steps.push_back(nlohmann::json::parse(step));
        steps.push_back({{"expect", {{"field", "RoomIndex"}, {"equals", floor}}}, {"within", 5}});
        steps.push_back(nlohmann::json::parse(R"({"expect": {"state": "Play", "screen": "Play"}, "within": 5})"));
        steps.push_back(nlohmann::json::parse(R"({"wait": 1})"));
    }
    return steps.dump();
}

// A profile whose first ride is behind it: the next ride's floors take the themes in turn.
bool PrepareSecondRide(const std::filesystem::path& dir) {
    if (!RunToTheEnd({"--headless", "--frames", "2", "--profile-dir", dir.string()})) return false;
    auto store = Engine::PreferenceStore::Open(dir / Engine::ProfileLocation::STORE_FILE_NAME);
    if (!store.IsOk()) return false;
    store.Value().SetInt("SpSessionsCount", 1);
    return store.Value().Save().IsOk();
}

struct RideFloor {
    std::string theme;
    double cpuMs = 0;  // the process's, by the floor's first frame
    double firstMb = 0;
    std::optional<double> settledMb;
};

// One ride: each floor's theme, its resident memory at its first frame and once the heap was handed
// back after it (the first hand-back after that frame); fewer floors when the ride broke off.
std::vector<RideFloor> RideThroughTheThemes(const std::filesystem::path& profile, const std::string& scenario) {
    std::vector<RideFloor> floors;
    std::string theme;
    ReadTrace(
        {"--headless", "--profile-dir", profile.string(), "--scenario", scenario, "--trace", "process,world,memory"},
        {RIDE_SEED}, [&](const nlohmann::json& line, Clock::duration) {
            const std::string category = line.value("cat", ""), event = line.value("event", "");
            if (category == "world" && event == "floor_start") theme = line.value("theme", "");
            if (category == "process" && event == "floor")
                floors.push_back({theme, line.value("cpu_ms", 0.0), line.value("rss_kb", 0.0) / 1024, std::nullopt});
            if (category == "memory" && event == "returned" && !floors.empty() && !floors.back().settledMb)
                floors.back().settledMb = line.value("rss_kb", 0.0) / 1024;
            return static_cast<int>(floors.size()) == RIDE_FLOORS && floors.back().settledMb;
        });
    return floors;
}

void BM_RideThroughTheThemesHeadless(benchmark::State& state) {
    const ScenarioFile scenario(RideScenario());
    std::vector<std::vector<double>> first(RIDE_FLOORS), settled(RIDE_FLOORS);
    std::vector<double> largestFirst, largestSettled;
    std::string themes;
    for (auto _ : state) {
        TempDir profile;
        if (!PrepareSecondRide(profile.path)) return state.SkipWithError("the profile for a second ride was not made");
        const std::vector<RideFloor> floors = RideThroughTheThemes(profile.path, scenario.path);
        if (floors.size() != static_cast<size_t>(RIDE_FLOORS) || !floors.back().settledMb)
            return state.SkipWithError(
                ("the ride stood " + std::to_string(floors.size()) + " floors of " + std::to_string(RIDE_FLOORS))
                    .c_str());
        themes.clear();
        double most = 0, mostSettled = 0;
        for (size_t i = 0; i < floors.size(); ++i) {
            themes += (i ? " " : "") + floors[i].theme;
            first[i].push_back(floors[i].firstMb);
            settled[i].push_back(floors[i].settledMb.value_or(0));
            most = std::max(most, floors[i].firstMb);
            mostSettled = std::max(mostSettled, floors[i].settledMb.value_or(0));
        }
        largestFirst.push_back(most);
        largestSettled.push_back(mostSettled);
        state.SetIterationTime(floors.back().cpuMs / 1e3);
    }
    state.SetLabel(themes);
    for (size_t i = 0; i < first.size(); ++i) {
        state.counters["floor" + std::to_string(i + 1) + "_mb"] = Median(first[i]);
        state.counters["floor" + std::to_string(i + 1) + "_settled_mb"] = Median(settled[i]);
    }
    state.counters["first_mb"] = Median(largestFirst);
    state.counters["settled_mb"] = Median(largestSettled);
}

void BM_StartUpToTheMenuHeadless(benchmark::State& state) { Measure(state, {"--headless"}, "screen", "Menu"); }

void BM_StartUpToTheFirstWindowFrame(benchmark::State& state) {
    if (!HasDisplay()) return state.SkipWithError("no display (run under xvfb-run)");
    Measure(state, {}, "first_frame", "");
}

void BM_StartUpToTheMenuInAWindow(benchmark::State& state) {
    if (!HasDisplay()) return state.SkipWithError("no display (run under xvfb-run)");
    Measure(state, {}, "screen", "Menu");
}

void BM_FirstFloorHeadless(benchmark::State& state) {
    ScenarioFile scenario;
    Measure(state, {"--headless", "--scenario", scenario.path}, "floor", "");
}

void BM_FirstFloorInAWindow(benchmark::State& state) {
    if (!HasDisplay()) return state.SkipWithError("no display (run under xvfb-run)");
    ScenarioFile scenario;
    Measure(state, {"--scenario", scenario.path}, "floor", "");
}

void Processes(benchmark::internal::Benchmark* bench) {
    bench->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_TheProcessAlone)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToTheMenuHeadless)->Apply(Processes);
BENCHMARK(BM_StartUpToTheFirstWindowFrame)->Apply(Processes);
BENCHMARK(BM_StartUpToTheMenuInAWindow)->Apply(Processes);
BENCHMARK(BM_FirstFloorHeadless)->Apply(Processes);
BENCHMARK(BM_FirstFloorInAWindow)->Apply(Processes);
BENCHMARK(BM_RideThroughTheThemesHeadless)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
