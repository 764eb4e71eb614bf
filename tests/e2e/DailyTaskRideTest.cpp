// The day's task played as a player plays it, by the real executable on a pinned day: the task of
// that day is to finish the Museum five times, and the profile has four of them from earlier rides.
// A ride on a fixed seed works floor 1 (a Museum floor) and leaves it through its exit, which counts
// the fifth; then, in a later start, the player walks into the lobby of the older display, taps its
// claim and takes the stars doubled for three coins, and is back in the lobby.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::Execute;
using Testing::RunResult;
using Testing::Traced;

namespace {

// 2027-04-18 10:00 UTC: finish room 3 (the Museum) 5 times, for 2 stars.
constexpr const char* DAY = "1808215200";
constexpr const char* TASK_ID = "1975921650";

class DailyTaskRideTest : public Testing::RunFixture {
protected:
    std::vector<nlohmann::json> Play(const std::string& args, int steps) {
        const std::string errors = (dir / "errors.txt").string();
        ::setenv("HALVANE_CLOCK", DAY, 1);
        const RunResult run = Execute("--headless " + args + " " + Profile(), errors);
        ::unsetenv("HALVANE_CLOCK");
        return Testing::PassedScenario(run, steps, errors);
    }
};

}  // namespace

TEST_F(DailyTaskRideTest, TheFifthMuseumFinishedInARideCompletesTheTaskAndItsStarsAreClaimedDoubled) {
    // A first ride (its deaths respawned free) with Razzy on the two-floor ride's seed; her pass is below
    // level 2, which has no light switch, so when an altered character sees her at the last machine she
    // runs off to the floor's far side and comes back to it.
    PrepareProfile({{"SpSessionsCount", "0"},
                    {"Coins", "5"},
                    {"CharactersUnlocked", R"('{"Razzy": true}')"},
                    {"IsLobbyHintShown", "0"},
                    {"DailyTaskId", TASK_ID},
                    {"DailyCounters", R"('{"RoomFinished": 4}')"}});
    ::setenv("HALVANE_SEED", "4", 1);
    const auto ride = Play("--trace bus --scenario tests/e2e/scenarios/MuseumFinishedForTheDailyTask.json", 88);
    ::unsetenv("HALVANE_SEED");
    const auto rooms = Traced(ride, "bus", "OnTryIncRoomFinishedCounter");
    ASSERT_EQ(rooms.size(), 1u) << "floor 1 finished, once";
    EXPECT_EQ(rooms.front()["room"], 3);
    EXPECT_EQ(Traced(ride, "bus", "OnDailyCounterShow").size(), 1u) << "the display flashes the count";
    nlohmann::json saved = SavedProfile();
    EXPECT_EQ(saved["DailyCounters"], nlohmann::json({{"RoomFinished", 5}}));
    EXPECT_EQ(saved.value("IsDailyTaskCompleted", 0), 0) << "done, not yet claimed";

    const auto claim = Play("--scene OldLobby --trace state --scenario tests/e2e/scenarios/ClaimTheDaysStars.json", 13);
    std::vector<std::string> states;
    for (const auto& line : Traced(claim, "state", "transition")) states.push_back(line["to"]);
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(states.end() - 4, states.end()),
              (std::vector<std::string>{"Lobby", "StarsClaim", "LobbyInit", "Lobby"}));
    saved = SavedProfile();
    EXPECT_EQ(saved["Stars"], 4) << "twice the task's two stars";
    EXPECT_EQ(saved["Coins"], 2);
    EXPECT_EQ(saved["IsDailyTaskCompleted"], 1);
    EXPECT_EQ(saved["DailyTaskId"], std::stoll(TASK_ID)) << "the same day's task";
}
