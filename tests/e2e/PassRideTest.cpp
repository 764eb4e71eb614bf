// The battle-pass screen played by the real executable on a new profile: its first visit shows the
// level, the experience and the focused reward (Tony), and its big button, tapped as a player taps
// it, picks him and starts a ride; the pick goes to the "progress" trace, and nothing is logged as
// an error on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunSupport.h"

namespace {

class PassRideTest : public Testing::RunFixture {};

TEST_F(PassRideTest, TheFirstVisitsBigButtonPicksTheFocusedCharacterAndStartsARide) {
    const auto lines =
        PlayScenario("tests/e2e/scenarios/PassFirstVisitToARide.json", 10, "--trace progress,state", "3");
    const auto picks = Testing::Traced(lines, "progress", "pick");
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0]["character"], "Rollie");
    EXPECT_EQ(picks[0]["from"], "battlepass_big_button");
    std::vector<std::string> transitions;
    for (const auto& line : Testing::Traced(lines, "state", "transition")) {
        transitions.push_back(line["to"].get<std::string>() + ">" + line["state"].get<std::string>());
    }
    // While the rooms pass is closed, BpNext goes straight on to the ride.
    const std::vector<std::string> expected = {"BattlepassInit>BattlepassInit", "Battlepass>Battlepass",
                                               "BpNext>BpSpInit", "Play>Play"};
    auto at = transitions.begin();
    for (const std::string& state : expected) {
        at = std::find(at, transitions.end(), state);
        ASSERT_NE(at, transitions.end()) << state << " in order";
    }
}

}  // namespace
