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

class OnlineBoardTest : public Testing::RunFixture {
protected:
    void TearDown() override {
        Testing::StopProcess(daemon);
        RunFixture::TearDown();
    }

    // Starts the daemon on a free loopback port over a SQLite file; its address.
    std::string StartDaemon() {
        const std::filesystem::path log = dir / "daemon.log";
        daemon =
            Testing::Spawn({"sh", "-c", "exec \"$0\" \"$@\" >\"" + log.string() + "\" 2>&1", HALVANE_SERVICES_BINARY,
                            "--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir / "services.db").string()});
        std::smatch found;
        const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
        std::string text;
        Testing::WaitUntil(
            [&] {
                text = ReadText(log);
                return std::regex_search(text, found, listening);
            },
            std::chrono::seconds(20));
        port = found.empty() ? 0 : std::stoi(found[1]);
        return "http://127.0.0.1:" + std::to_string(port);
    }

    // The scenario with the player's name in place. A headless game runs its frames as fast as it can,
    // so the waits on the services' answers (real time) are given game time to spare for a loaded machine.
    std::string Scenario(const std::string& file, const std::string& name) {
        std::string text = ReadText("tests/e2e/scenarios/" + file);
        text = std::regex_replace(text, std::regex("\\$NAME"), name);
        const std::filesystem::path out = dir / (name + "-" + file);
        std::ofstream(out) << text;
        return out.string();
    }

    // Runs a game to its end (at most `limit`); its output, and whether it ended by itself.
    struct Game {
        pid_t pid = -1;
        std::filesystem::path out;
    };
    Game StartGame(const std::string& name, const std::vector<std::string>& args) {
        Game game{-1, dir / (name + ".out")};
        std::vector<std::string> all = {"--headless", "--trace", "net", "--profile-dir", (dir / name).string()};
        all.insert(all.end(), args.begin(), args.end());
        game.pid = Testing::SpawnGame(all, game.out);
        return game;
    }
    static int Wait(const Game& game, std::chrono::seconds limit) {
        int status = 0;
        const bool ended = Testing::WaitUntil([&] { return ::waitpid(game.pid, &status, WNOHANG) == game.pid; },
                                              std::chrono::milliseconds(limit));
        if (!ended) {
            Testing::StopProcess(game.pid, std::chrono::seconds(1));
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

    pid_t daemon = -1;
    int port = 0;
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
