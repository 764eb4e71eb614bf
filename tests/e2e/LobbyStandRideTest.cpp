// The lobby played as a player plays it, by the real executable on a fixed seed, on a profile an
// earlier run of its own took past the tutorial: from the menu's carousel to an owned character,
// into the lobby (the display showing the empty balances and level 0), walked into the ground
// floor's reward stand (its card naming the reward), out through the run elevator into a ride that
// is played with that character: the light switched off, a machine worked through its skill
// checks. Nothing is logged as an error, and the profile keeps the ride and what it gathered.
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
        const std::string errors = (dir / "errors.txt").string();
        ::setenv("HALVANE_SEED", "4", 1);
        const RunResult run = Execute(
            "--headless --trace state,screen --scenario tests/e2e/scenarios/" + scenario + " " + Profile(), errors);
        ::unsetenv("HALVANE_SEED");
        return Testing::PassedScenario(run, steps, errors);
    }
};

}  // namespace

TEST_F(LobbyStandRideTest, AnOwnedCharacterVisitsAStandAndRidesFromTheLobbyAndTheProfileKeepsTheRide) {
    ASSERT_NO_FATAL_FAILURE(Play("TutorialPassed.json", 3));
    const auto lines = Play("LobbyStandAndAMachine.json", 29);

    std::vector<std::string> states;
    for (const auto& line : Traced(lines, "state", "transition")) states.push_back(line["state"]);
    const std::vector<std::string> ride = {"LobbyInit", "Lobby", "BpSpInit", "Play", "Machine"};
    auto at = states.begin();
    for (const std::string& state : ride) {
        at = std::find(at, states.end(), state);
        ASSERT_NE(at, states.end()) << "no " << state << " after the one before";
    }

    const RunResult dump = Execute("--dump-profile " + Profile());
    ASSERT_EQ(dump.code, 0);
    const nlohmann::json saved = nlohmann::json::parse(dump.out, nullptr, false);
    EXPECT_EQ(saved["SpSessionsCount"], 1);
    EXPECT_GT(saved.value("Mind", 0), 0) << "the machine's mind is banked as it is gathered";
    EXPECT_EQ(saved["Counters"].value("AGrade", 0), 2) << "both checks played to an A";
}
