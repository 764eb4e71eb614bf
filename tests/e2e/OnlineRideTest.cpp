// Online rides end to end with real processes: games against one halvane-services daemon walk into
// the lobby's online entrance, take the public ride and meet in one session on one floor, each
// seeing the others' characters and where they walk; a game killed outright leaves the others playing
// on; a late joiner finds the floor as it is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::JsonLines;
using Testing::ReadText;
using Testing::Traced;

namespace {

class OnlineRideTest : public Testing::DaemonFixture {
protected:
    // The ride to a floor shared by `players`, then the steps `after`.
    std::string Ride(const std::string& name, int players, const std::string& after) {
        return ScenarioWith("OnlineRide.json", name, {{"\\$PLAYERS", std::to_string(players)}, {"\\$AFTER", after}});
    }
};

}  // namespace

TEST_F(OnlineRideTest, ThreeGamesMeetOnOneFloorAndEachSeesTheOthers) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    ::setenv("HALVANE_SEED", "1", 1);
    // One walks off to a machine once all three are there; the two others see that character go.
    std::vector<Game> games;
    games.push_back(StartRider("Ann", url, Ride("Ann", 3, R"({"walk_to": "Machine", "within": 30}, {"wait": 4})")));
    for (const std::string name : {"Ben", "Cat"}) {
        games.push_back(
            StartRider(name, url, Ride(name, 3, R"({"expect": {"othersMoved": 1}, "within": 60}, {"wait": 1})")));
    }
    ::unsetenv("HALVANE_SEED");
    for (const Game& game : games) EXPECT_EQ(Wait(game, std::chrono::seconds(240)), 0) << ReadText(game.out);
    for (const Game& game : games) ExpectPassed(game, 11);

    // One floor: one game generated it, the others built the same map from the session.
    std::multiset<std::string> sources;
    for (const Game& game : games) {
        const auto [cells, source] = Map(game);
        EXPECT_FALSE(cells.empty()) << ReadText(game.out);
        EXPECT_EQ(cells, Map(games.front()).first);
        sources.insert(source);
    }
    EXPECT_EQ(sources, (std::multiset<std::string>{"construct", "construct", "generate"}));
    for (const Game& game : games) EXPECT_EQ(CharactersSeen(game), (std::set<int>{0, 1, 2})) << ReadText(game.out);
}

TEST_F(OnlineRideTest, KilledGameLeavesTheOtherPlayingOn) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    ::setenv("HALVANE_SEED", "2", 1);
    // The one stays on once the other is gone; the other waits to be killed.
    const Game stays = StartRider(
        "Dan", url, Ride("Dan", 2, R"({"expect": {"players": 1, "characters": 1}, "within": 120}, {"wait": 2},
  {"expect": {"state": "Play", "screen": "Play"}})"));
    const Game killed = StartRider("Eve", url, Ride("Eve", 2, R"({"wait": 600})"));
    ::unsetenv("HALVANE_SEED");
    ASSERT_TRUE(Testing::WaitUntil([&] { return Printed(killed, R"("step":8)"); }, std::chrono::seconds(180)))
        << ReadText(killed.out);
    ::kill(killed.pid, SIGKILL);
    ::waitpid(killed.pid, nullptr, 0);
    EXPECT_EQ(Wait(stays, std::chrono::seconds(120)), 0) << ReadText(stays.out);
    ExpectPassed(stays, 12);
    EXPECT_TRUE(Printed(stays, R"("event":"player_left")")) << ReadText(stays.out);
}

TEST_F(OnlineRideTest, LateJoinerFindsTheFloorAsItIs) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    ::setenv("HALVANE_SEED", "3", 1);
    const std::string untilThree = R"({"expect": {"players": 3, "characters": 3}, "within": 120}, {"wait": 2})";
    const Game first = StartRider("Fay", url, Ride("Fay", 2, untilThree));
    const Game second = StartRider("Gus", url, Ride("Gus", 2, untilThree));
    ASSERT_TRUE(Testing::WaitUntil([&] { return Printed(first, R"("step":8)") && Printed(second, R"("step":8)"); },
                                   std::chrono::seconds(180)))
        << ReadText(first.out) << ReadText(second.out);
    const Game late = StartRider("Hal", url, Ride("Hal", 3, R"({"wait": 1})"));
    ::unsetenv("HALVANE_SEED");
    for (const Game* game : {&first, &second, &late}) {
        EXPECT_EQ(Wait(*game, std::chrono::seconds(180)), 0) << ReadText(game->out);
    }
    ExpectPassed(first, 11);
    ExpectPassed(second, 11);
    ExpectPassed(late, 10);

    // The late joiner built the session's floor and got every object on it with its current values.
    EXPECT_EQ(Map(late), std::make_pair(Map(first).first, std::string("construct")));
    auto machines = [](const Game& game, bool snapshot) {
        int count = 0;
        for (const auto& line : Traced(JsonLines(ReadText(game.out)), "net", "spawned")) {
            count += line.value("template", "") == "MpMachine" && line.value("snapshot", false) == snapshot;
        }
        return count;
    };
    // Either of the first two may have made the session and its floor: the one that generated it
    // spawned every machine live; the other may have joined in time for them or found them there.
    const Game& maker = Map(first).second == "generate" ? first : second;
    EXPECT_EQ(Map(maker).second, "generate");
    EXPECT_GT(machines(maker, false), 0);
    EXPECT_EQ(machines(late, true), machines(maker, false)) << ReadText(late.out);
    EXPECT_EQ(CharactersSeen(late), (std::set<int>{0, 1, 2}));
}
