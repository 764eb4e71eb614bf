// The daily board end to end with real processes: two games against one halvane-services daemon
// each bank a ride and upload it to the same day's board at once, and both entries are kept, on the
// board and, from their players' next ride on, on each game's statistics screen; with the daemon
// gone a ride still ends on the statistics screen, without a board, and nothing hangs.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RunSupport.h"

using Testing::JsonLines;
using Testing::ReadText;

namespace {

using Names = std::set<std::string>;

class OnlineBoardTest : public Testing::DaemonFixture {
protected:
    // The scenario as this build plays it, for the player `name` (the other player `other`); its path.
    // `steps` is what the file holds, lowered by the steps this build leaves out. A headless game runs
    // its frames as fast as it can, so the waits on the services' answers (real time) are given game
    // time to spare for a loaded machine.
    std::string Scenario(const std::string& file, const std::string& name, int& steps, const std::string& other = "") {
        std::string text = ReadText(Testing::ScenarioForThisBuild(dir, file, steps));
        for (const auto& [pattern, value] : {std::pair{"\\$NAME", name}, std::pair{"\\$OTHER", other}}) {
            text = std::regex_replace(text, std::regex(pattern), value);
        }
        const std::filesystem::path out = dir / (name + "-" + file);
        std::ofstream(out) << text;
        return out.string();
    }

    // Both players play `file` at once, each against the daemon under their own name and profile, and
    // every step passes; what each printed.
    std::pair<std::string, std::string> PlayBoth(const std::string& url, const std::string& file, int steps) {
        int aliceSteps = steps, bobSteps = steps;
        const std::string alice = Scenario(file, "Alice", aliceSteps, "Bob");
        const std::string bob = Scenario(file, "Bob", bobSteps, "Alice");
        ::setenv("HALVANE_SEED", "1", 1);
        const Game first = StartGame("Alice", {"--services", url, "--player-name", "Alice", "--scenario", alice});
        const Game second = StartGame("Bob", {"--services", url, "--player-name", "Bob", "--scenario", bob});
        ::unsetenv("HALVANE_SEED");
        EXPECT_EQ(Wait(first, std::chrono::seconds(120)), 0) << ReadText(first.out);
        EXPECT_EQ(Wait(second, std::chrono::seconds(120)), 0) << ReadText(second.out);
        ExpectPassed(first, aliceSteps);
        ExpectPassed(second, bobSteps);
        return {ReadText(first.out), ReadText(second.out)};
    }

    // The names on the board that the player's saved profile keeps.
    Names Kept(const std::string& name) {
        const Testing::RunResult dump = Testing::Execute("--dump-profile --profile-dir " + (dir / name).string());
        EXPECT_EQ(dump.code, 0) << dump.out;
        const nlohmann::json profile = nlohmann::json::parse(dump.out, nullptr, false);
        Names kept;
        if (!profile.is_object() || !profile.contains("Leaderboard")) return kept;
        for (const auto& entry : profile["Leaderboard"]) kept.insert(entry["username"].get<std::string>());
        return kept;
    }
};

}  // namespace

TEST_F(OnlineBoardTest, TwoGamesUploadingToTodaysBoardAtOnceBothStayOnIt) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");

    // Both bank a ride and upload it at once; each statistics screen then shows the board as that game
    // stored it, its own name on it (the scenario's last step).
    PlayBoth(url, "RideToBoard.json", 23);

    // The day's board holds both runs, each under its player's name.
    httplib::Client client("127.0.0.1", port);
    const auto answer = client.Get("/v1/db/leaderboard");
    ASSERT_TRUE(answer);
    const nlohmann::json board = nlohmann::json::parse(answer->body)["value"];
    Names names;
    for (const auto& entry : board) names.insert(entry["username"].get<std::string>());
    EXPECT_EQ(names, (Names{"Alice", "Bob"})) << board.dump();
    for (const std::string name : {"Alice", "Bob"}) EXPECT_TRUE(Kept(name).contains(name)) << name;

    // The players come back for another ride. Each game starts on the board it stored (its cached
    // copy is fresh), and the check at the ride's end reads the board afresh: the statistics screen
    // of each shows both players' entries beside the new run (the scenario's last steps).
    const auto [alice, bob] = PlayBoth(url, "BoardRideAgain.json", 17);
    std::multiset<int> started;
    for (const std::string* out : {&alice, &bob}) {
        const auto lines = JsonLines(*out);
        const auto cached = Testing::Traced(lines, "net", "board_cached");
        ASSERT_FALSE(cached.empty()) << *out;
        started.insert(cached.front()["entries"].get<int>());
        const auto loads = Testing::Traced(lines, "net", "board_load");
        ASSERT_FALSE(loads.empty()) << *out;
        EXPECT_EQ(loads.back()["entries"], 2) << loads.back().dump();
    }
    // The first to store saw only its own entry; the other stored over it and had both.
    EXPECT_EQ(started, (std::multiset<int>{1, 2}));
    for (const std::string name : {"Alice", "Bob"}) EXPECT_EQ(Kept(name), (Names{"Alice", "Bob"})) << name;
}

TEST_F(OnlineBoardTest, WithTheDaemonStoppedARideEndsOnTheStatisticsWithoutABoard) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0);
    EXPECT_EQ(Testing::StopProcess(daemon), 0) << "the daemon stops cleanly";
    daemon = -1;
    ::setenv("HALVANE_SEED", "1", 1);
    int steps = 16;
    const Game game =
        StartGame("Carol", {"--services", url, "--scenario", Scenario("RideToNoBoard.json", "Carol", steps)});
    ::unsetenv("HALVANE_SEED");
    EXPECT_EQ(Wait(game, std::chrono::seconds(120)), 0) << ReadText(game.out);
    ExpectPassed(game, steps);
}
