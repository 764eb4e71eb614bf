// A ride ended at the statistics screen by the real executable, with a fixed seed: from the menu's
// Play to the lobby and through its run elevator, down a floor with the cards' Go, banked, through
// the leaderboard check (no board: nothing offered to upload) to the statistics, which read the
// ride's two floors and four seconds of play once counted up; the screen's Next leads on to where
// the next ride starts, which on a profile that has not passed the tutorial is the tutorial.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::Traced;

namespace {

class StatisticsRideTest : public Testing::RunFixture {};

TEST_F(StatisticsRideTest, ARideEndsOnTheCountedStatisticsAndNextLeadsOn) {
    const auto lines =
        PlayScenario("tests/e2e/scenarios/RideToStatistics.json", 25, "--offline --trace state,screen", "1");

    std::vector<std::string> states;
    for (const auto& line : Traced(lines, "state", "transition")) states.push_back(line["state"]);
    EXPECT_EQ(states,
              (std::vector<std::string>{"Loading", "Menu", "LobbyInit", "Lobby", "BpSpInit", "Play", "Cards",
                                        "NextRoom", "Play", "SaveOil", "ScoreboardInit", "Stats", "TutorialV3Init"}));
    // Next was tapped on the statistics screen, where nothing was offered to upload.
    bool tapped = false;
    for (const auto& line : Traced(lines, "screen", "click")) {
        tapped = tapped || (line["screen"] == "Stats" && line["element"] == "Next");
    }
    EXPECT_TRUE(tapped);
}

}  // namespace
