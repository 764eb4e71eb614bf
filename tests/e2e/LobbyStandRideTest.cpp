// The lobby played as a player plays it, by the real executable on a fixed seed, on a profile an
// earlier run of its own rode once and took past the tutorial: from the menu's carousel to an owned
// character, into the lobby, walked into the ground floor's reward stand (its card naming the
// reward), out through the run elevator into a ride played with that character, standing where it
// came in (a pass below level 2 has no light switch to hide behind) until an altered character kills it; given up, the ride ends on the statistics counted up
// (one floor, no machine), whose Next leads on. Nothing is logged as an error, and the profile keeps
// both rides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::Execute;
using Testing::RunResult;
using Testing::Traced;

namespace {

class LobbyStandRideTest : public Testing::RunFixture {
protected:
    std::vector<nlohmann::json> Play(const std::string& scenario, int steps) {
        return PlayScenario("tests/e2e/scenarios/" + scenario, steps, "--trace state,screen", "4");
    }
};

}  // namespace

TEST_F(LobbyStandRideTest, ASecondRideFromTheLobbyEndsOnTheCountedStatisticsAndTheProfileKeepsBothRides) {
    ASSERT_NO_FATAL_FAILURE(Play("TutorialPassed.json", 12));
    const auto lines = Play("LobbyStandRideAndGiveUp.json", 26);

    std::vector<std::string> states;
    for (const auto& line : Traced(lines, "state", "transition")) states.push_back(line["state"]);
    const std::vector<std::string> ride = {"LobbyInit", "Lobby", "BpSpInit", "Play", "Death", "Stats"};
    auto at = states.begin();
    for (const std::string& state : ride) {
        at = std::find(at, states.end(), state);
        ASSERT_NE(at, states.end()) << "no " << state << " after the one before";
    }
    EXPECT_NE(at + 1, states.end()) << "Next leads on from the statistics";
    // Next hides its own screen, so its click is not in the screen trace: the scenario's tap says it landed.
    bool tapped = false;
    for (const auto& line : lines) {
        tapped = tapped || (line.value("kind", "") == "tap" && line.value("ok", false) && line.contains("details") &&
                            line["details"].value("screen", "") == "Stats");
    }
    EXPECT_TRUE(tapped);

    const RunResult dump = Execute("--dump-profile " + Profile());
    ASSERT_EQ(dump.code, 0);
    const nlohmann::json saved = nlohmann::json::parse(dump.out, nullptr, false);
    EXPECT_EQ(saved["SpSessionsCount"], 2) << "the earlier run's ride and this one";
    EXPECT_EQ(saved.value("Oil", 0), 0) << "given up, the ride banks nothing";
}
