// The lobby played by the real executable: the chosen character, standing on the inner elevator, walks
// out past the run elevator's doorway and back into its cabin, which starts the next ride; walking
// out first is what arms it, and nothing is logged as an error on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::Execute;
using Testing::JsonLines;
using Testing::RunResult;

namespace {

class LobbyRideTest : public Testing::RunFixture {};

TEST_F(LobbyRideTest, TheCharacterWalksOutOfTheRunElevatorAndBackInAndTheRideBegins) {
    const std::string errors = (dir / "errors.txt").string();
    const RunResult run =
        Execute("--headless --trace state --scenario tests/e2e/scenarios/LobbyRunElevator.json " + Profile(), errors);
    const auto lines = JsonLines(run.out);
    std::vector<nlohmann::json> steps;
    std::vector<std::string> transitions;
    for (const auto& line : lines) {
        if (!line.contains("cat")) {
            steps.push_back(line);
            EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
        } else if (line["cat"] == "state" && line["event"] == "transition") {
            transitions.push_back(line["from"].get<std::string>() + ">" + line["to"].get<std::string>());
        }
    }
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(Testing::ReadText(errors).find("[error]"), std::string::npos) << Testing::ReadText(errors);
    EXPECT_EQ(steps[6]["details"]["target"], "ElExitTrigger");
    EXPECT_EQ(steps[8]["details"]["state"], "BpSpInit") << "the cabin starts the ride";
    EXPECT_NE(std::find(transitions.begin(), transitions.end(), "Lobby>BpNext"), transitions.end());
}

}  // namespace
