// The ball challenge played by the real executable: a player with Ballie unlocked and three coins
// walks onto the ball's pad in the lobby, rolls the ball with the stick through the first stages,
// falls off the bend, pays a coin to go on from the stage reached, falls again and starts over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::Execute;
using Testing::RunResult;
using Testing::Traced;

namespace {

class BallChallengeTest : public Testing::RunFixture {};

TEST_F(BallChallengeTest, FromTheLobbyPadThroughTheFirstStagesAPaidContinueAndARestart) {
    PrepareProfile({{"Coins", "3"}, {"CharactersUnlocked", "'{\"Ballie\": true}'"}});
    const std::vector<nlohmann::json> lines =
        PlayScenario("tests/e2e/scenarios/BallChallenge.json", 28, "--trace ball,state");

    std::vector<std::string> course;
    for (const auto& line : lines) {
        if (!line.contains("cat") || line["cat"] != "ball") continue;
        const std::string event = line["event"];
        if (event == "stage") course.push_back(line["stage"].get<std::string>());
        if (event == "fall") course.push_back("fall " + std::to_string(line["fails"].get<int>()));
        if (event == "respawn") course.push_back("back to " + line["at"].get<std::string>());
    }
    // Stages count only forward: put back on Stage4's checkpoint after the paid continue, the ball
    // rolls off again without counting it twice.
    EXPECT_EQ(course, (std::vector<std::string>{"Stage2", "Stage3", "Stage4", "fall 1", "back to Stage4", "fall 2",
                                                "back to Stage1"}));
    bool entered = false;
    for (const auto& line : Traced(lines, "state", "transition")) entered |= line["to"] == "ZurezorChallenge";
    EXPECT_TRUE(entered);

    const RunResult dump = Execute("--dump-profile " + Profile());
    const auto saved = nlohmann::json::parse(dump.out, nullptr, false);
    EXPECT_EQ(saved["Coins"], 2) << "one continue, one coin";
}

}  // namespace
