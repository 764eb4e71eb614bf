// Runs the halvane executable as a user or a CI job would and reads what it prints.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestDirectory.h"

namespace Testing {

struct RunResult {
    int code = -1;
    std::string out;  // standard output only
};

// Standard error goes to `errors` when given, else nowhere. `prefix` goes before the executable
// (variables to set, a wrapper such as xvfb-run).
inline RunResult Execute(const std::string& args, const std::string& errors = "/dev/null",
                         const std::string& prefix = "") {
    std::string command = prefix + std::string(HALVANE_BINARY) + " " + args + " 2>'" + errors + "'";
    RunResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// For the runs this test starts from now on: the GL driver is unloaded at exit with the only
// pointers to what it allocated, which a sanitizer build would report as leaks of the game's.
inline void IgnoreDriverLeaksInRuns() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = asan && *asan ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
}

// Starts `args` (a program found on PATH, then its arguments) in the background; -1 if it could not.
inline pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Starts the executable with `args` in the background, its standard output and error going to
// `out`; -1 if it could not.
inline pid_t SpawnGame(const std::vector<std::string>& args, const std::filesystem::path& out) {
    std::vector<std::string> command = {
        "sh", "-c", "out=\"$1\"; shift 2; exec \"$0\" \"$@\" > \"$out\" 2>&1", HALVANE_BINARY, out.string(), "--"};
    command.insert(command.end(), args.begin(), args.end());
    return Spawn(command);
}

// Sends `pid` SIGTERM, then SIGKILL if it has not ended within `grace`; its exit code, or -1 when
// it did not exit by itself.
inline int StopProcess(pid_t pid, std::chrono::milliseconds grace = std::chrono::seconds(10)) {
    if (pid <= 0) return -1;
    ::kill(pid, SIGTERM);
    int status = 0;
    for (auto end = std::chrono::steady_clock::now() + grace; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// Polls `done` until it holds or `timeout` passes; whether it held.
template <class Condition>
bool WaitUntil(Condition done, std::chrono::milliseconds timeout) {
    for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
        if (done()) return true;
    }
    return done();
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A recorded scenario as this build plays it: a development build pays a rewarded ad at once, as the
// engine's editor does, where any other plays the house advert; so there the steps that watch the
// advert to its end and close it ({"wait": s}, {"tap": "Skip"}) are left out. Writes the copy into
// `dir` and returns its path; `steps` is lowered by the steps left out.
inline std::string ScenarioForThisBuild(const std::filesystem::path& dir, const std::string& file, int& steps) {
    std::string text = ReadText("tests/e2e/scenarios/" + file);
#ifdef HALVANE_DEV_BUILD
    const std::regex watched(R"(\{"wait":\s*[0-9.]+\},\s*\{"tap":\s*"Skip"\},\s*)");
    const auto found = std::distance(std::sregex_iterator(text.begin(), text.end(), watched), std::sregex_iterator());
    steps -= 2 * static_cast<int>(found);
    text = std::regex_replace(text, watched, "");
#else
    (void)steps;
#endif
    const std::filesystem::path out = dir / ("build-" + file);
    std::ofstream(out) << text;
    return out.string();
}

// Every line that reads as JSON; other lines (console text) are skipped.
inline std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        nlohmann::json line = nlohmann::json::parse(out.substr(start, end - start), nullptr, false);
        if (!line.is_discarded() && line.is_object()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The trace lines of one category and event ("state", "transition"), in the order printed.
inline std::vector<nlohmann::json> Traced(const std::vector<nlohmann::json>& lines, const std::string& category,
                                          const std::string& event) {
    std::vector<nlohmann::json> picked;
    for (const auto& line : lines) {
        if (line.value("cat", "") == category && line.value("event", "") == event) picked.push_back(line);
    }
    return picked;
}

// The lines a scenario run printed, checked as a run that passed: every step's result line ok, `steps`
// of them, exit code 0 and nothing logged as an error in `errors`.
inline std::vector<nlohmann::json> PassedScenario(const RunResult& run, int steps,
                                                  const std::filesystem::path& errors) {
    const std::vector<nlohmann::json> lines = JsonLines(run.out);
    int done = 0;
    for (const auto& line : lines) {
        if (line.contains("cat")) continue;
        ++done;
        EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
    }
    EXPECT_EQ(done, steps);
    EXPECT_EQ(run.code, 0);
    const std::string logged = ReadText(errors);
    EXPECT_EQ(logged.find("[error]"), std::string::npos) << logged;
    return lines;
}

// A fresh directory per test for the profile and any files the test writes.
class RunFixture : public ::testing::Test {
protected:
    std::string Profile() const { return "--profile-dir " + (dir / "profile").string(); }
    // Plays the scenario file `scenario` headless on this test's profile with `options` (its traces
    // and the like) and, when given, HALVANE_SEED `seed`, checked as a run of `steps` steps that passed
    // (PassedScenario); the lines it printed.
    std::vector<nlohmann::json> PlayScenario(const std::string& scenario, int steps, const std::string& options = "",
                                             const char* seed = nullptr) const {
        const std::string errors = (dir / "errors.txt").string();
        if (seed) ::setenv("HALVANE_SEED", seed, 1);
        const RunResult run =
            Execute("--headless " + (options.empty() ? "" : options + " ") + "--scenario " + scenario + " " + Profile(),
                    errors);
        if (seed) ::unsetenv("HALVANE_SEED");
        return PassedScenario(run, steps, errors);
    }
    // What the game saved in this test's profile, as its profile dump prints it.
    nlohmann::json SavedProfile() const {
        const RunResult dump = Execute("--dump-profile " + Profile());
        EXPECT_EQ(dump.code, 0);
        return nlohmann::json::parse(dump.out, nullptr, false);
    }
    // The profile of a player who had got that far: the game starts once on it, then `entries`
    // (each a stored key with its value written as a Python literal: 3, '{"Ballie": true}') are
    // written over what it saved.
    void PrepareProfile(const std::vector<std::pair<std::string, std::string>>& entries) {
        PrepareProfileIn(dir / "profile", entries);
    }
    // The same for the profile in `profileDir` (a player of several games run by one test).
    void PrepareProfileIn(const std::filesystem::path& profileDir,
                          const std::vector<std::pair<std::string, std::string>>& entries) {
        ASSERT_EQ(Execute("--headless --frames 2 --profile-dir '" + profileDir.string() + "'").code, 0);
        std::ofstream script(dir / "prepare.py");
        script << "import sqlite3, sys\n"
                  "c = sqlite3.connect(sys.argv[1])\n"
                  "c.executemany('replace into preferences values (?, ?)', [\n";
        for (const auto& [key, value] : entries) script << "    ('" << key << "', " << value << "),\n";
        script << "])\nc.commit()\n";
        script.close();
        const std::string db = (profileDir / "profile.db").string();
        ASSERT_EQ(std::system(("python3 '" + (dir / "prepare.py").string() + "' '" + db + "'").c_str()), 0);
    }
    TestDirectory dir{"halvane-e2e"};
};

// A halvane-services daemon started by the test on a free loopback port over a SQLite file, and
// headless games run against it in the background, each tracing "net" (and what else it asks for).
class DaemonFixture : public RunFixture {
protected:
    void TearDown() override {
        StopProcess(daemon);
        RunFixture::TearDown();
    }

    // Starts the daemon; its address.
    std::string StartDaemon() {
        const std::filesystem::path log = dir / "daemon.log";
        daemon = Spawn({"sh", "-c", "exec \"$0\" \"$@\" >\"" + log.string() + "\" 2>&1", HALVANE_SERVICES_BINARY,
                        "--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir / "services.db").string()});
        std::smatch found;
        const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
        std::string text;
        WaitUntil(
            [&] {
                text = ReadText(log);
                return std::regex_search(text, found, listening);
            },
            std::chrono::seconds(20));
        port = found.empty() ? 0 : std::stoi(found[1]);
        return "http://127.0.0.1:" + std::to_string(port);
    }

    // The scenario file with each pattern replaced, written for the player `name`; its path.
    std::string ScenarioWith(const std::string& file, const std::string& name,
                             const std::vector<std::pair<std::string, std::string>>& replacements) {
        std::string text = ReadText("tests/e2e/scenarios/" + file);
        for (const auto& [pattern, value] : replacements) text = std::regex_replace(text, std::regex(pattern), value);
        const std::filesystem::path out = dir / (name + "-" + file);
        std::ofstream(out) << text;
        return out.string();
    }

    struct Game {
        pid_t pid = -1;
        std::filesystem::path out;
    };
    // Runs a game in the background with its own profile; `trace` are the trace categories.
    Game StartGame(const std::string& name, const std::vector<std::string>& args, const std::string& trace = "net") {
        Game game{-1, dir / (name + ".out")};
        std::vector<std::string> all = {"--headless", "--trace", trace, "--profile-dir", (dir / name).string()};
        all.insert(all.end(), args.begin(), args.end());
        game.pid = SpawnGame(all, game.out);
        return game;
    }
    // A game that plays `scenario` against the daemon at `url`, tracing `traces`.
    Game StartRider(const std::string& name, const std::string& url, const std::string& scenario,
                    const std::string& traces = "net,world") {
        return StartGame(name, {"--services", url, "--scenario", scenario}, traces);
    }
    // Waits for the game to end (at most `limit`); its exit code, -2 when it had to be stopped.
    static int Wait(const Game& game, std::chrono::seconds limit) {
        int status = 0;
        const bool ended = WaitUntil([&] { return ::waitpid(game.pid, &status, WNOHANG) == game.pid; },
                                     std::chrono::milliseconds(limit));
        if (!ended) {
            StopProcess(game.pid, std::chrono::seconds(1));
            return -2;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Every scenario step of the run passed, `steps` of them.
    static void ExpectPassed(const Game& game, int steps) {
        int done = 0;
        for (const auto& line : JsonLines(ReadText(game.out))) {
            if (line.contains("cat")) continue;
            ++done;
            EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
        }
        EXPECT_EQ(done, steps) << ReadText(game.out);
    }
    // The step's result line once it has passed, else null.
    static nlohmann::json Passed(const Game& game, int step) {
        for (const auto& line : JsonLines(ReadText(game.out))) {
            if (!line.contains("cat") && line.value("step", -1) == step && line.value("ok", false)) return line;
        }
        return nullptr;
    }
    static bool Printed(const Game& game, const std::string& text) {
        return ReadText(game.out).find(text) != std::string::npos;
    }
    // The players whose characters this game saw spawned.
    static std::set<int> CharactersSeen(const Game& game) {
        std::set<int> players;
        for (const auto& line : Traced(JsonLines(ReadText(game.out)), "net", "spawned")) {
            if (line.value("template", "").starts_with("MpCharacter")) players.insert(line.value("authority", -1));
        }
        return players;
    }
    // The floor's map as the game traced it, and whether it generated or built it from the session's.
    static std::pair<std::string, std::string> Map(const Game& game) {
        const auto maps = Traced(JsonLines(ReadText(game.out)), "world", "map");
        if (maps.empty()) return {};
        return {maps.front().value("cells", ""), maps.front().value("source", "")};
    }

    pid_t daemon = -1;
    int port = 0;
};

}  // namespace Testing
