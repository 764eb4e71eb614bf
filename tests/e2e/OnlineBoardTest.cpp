// The daily board end to end with real processes: two games against one halvane-services daemon
// each bank a ride and upload it to the same day's board at once, and both entries are kept; with
// the daemon gone a ride still ends on the statistics screen, without a board, and nothing hangs.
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
#include <vector>

#include "RunSupport.h"

using Testing::JsonLines;
using Testing::ReadText;

namespace {

class OnlineBoardTest : public Testing::DaemonFixture {
protected:
    // The scenario with the player's name in place. A headless game runs its frames as fast as it can,
    // so the waits on the services' answers (real time) are given game time to spare for a loaded machine.
    std::string Scenario(const std::string& file, const std::string& name) {
        return ScenarioWith(file, name, {{"\\$NAME", name}});
    }
};

}  // namespace

TEST_F(OnlineBoardTest, TwoGamesUploadingToTodaysBoardAtOnceBothStayOnIt) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    ::setenv("HALVANE_SEED", "1", 1);
    const Game alice = StartGame(
        "Alice", {"--services", url, "--player-name", "Alice", "--scenario", Scenario("RideToBoard.json", "Alice")});
    const Game bob = StartGame(
        "Bob", {"--services", url, "--player-name", "Bob", "--scenario", Scenario("RideToBoard.json", "Bob")});
    ::unsetenv("HALVANE_SEED");
    EXPECT_EQ(Wait(alice, std::chrono::seconds(120)), 0) << ReadText(alice.out);
    EXPECT_EQ(Wait(bob, std::chrono::seconds(120)), 0) << ReadText(bob.out);
    ExpectPassed(alice, 19);
    ExpectPassed(bob, 19);

    // The day's board holds both runs, each under its player's name.
    httplib::Client client("127.0.0.1", port);
    const auto answer = client.Get("/v1/db/leaderboard");
    ASSERT_TRUE(answer);
    const nlohmann::json board = nlohmann::json::parse(answer->body)["value"];
    std::set<std::string> names;
    for (const auto& entry : board) names.insert(entry["username"].get<std::string>());
    EXPECT_EQ(names, (std::set<std::string>{"Alice", "Bob"})) << board.dump();

    // Each game keeps the board it stored, its own run on it; the one that stored last has both.
    std::set<std::string> kept;
    for (const std::string name : {"Alice", "Bob"}) {
        const Testing::RunResult dump = Testing::Execute("--dump-profile --profile-dir " + (dir / name).string());
        ASSERT_EQ(dump.code, 0) << dump.out;
        const nlohmann::json profile = nlohmann::json::parse(dump.out);
        std::set<std::string> own;
        for (const auto& entry : profile["Leaderboard"]) own.insert(entry["username"].get<std::string>());
        EXPECT_TRUE(own.contains(name)) << profile["Leaderboard"].dump();
        kept.insert(own.begin(), own.end());
    }
    EXPECT_EQ(kept, (std::set<std::string>{"Alice", "Bob"}));
}

TEST_F(OnlineBoardTest, WithTheDaemonStoppedARideEndsOnTheStatisticsWithoutABoard) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0);
    EXPECT_EQ(Testing::StopProcess(daemon), 0) << "the daemon stops cleanly";
    daemon = -1;
    ::setenv("HALVANE_SEED", "1", 1);
    const Game game = StartGame("Carol", {"--services", url, "--scenario", Scenario("RideToNoBoard.json", "Carol")});
    ::unsetenv("HALVANE_SEED");
    EXPECT_EQ(Wait(game, std::chrono::seconds(120)), 0) << ReadText(game.out);
    ExpectPassed(game, 14);
}
