// The run's character played by the real executable: it walks on its own feet from the elevator to
// the nearest machine along the floor's navigation, works it through the interact button until the
// overlay's exit, comes back to the same machine (stepping out of its reach and in again, since
// broken-off work lets go of it) and works it again, walks back to the elevator's exit and on to
// the light switch beside its door, which it turns off, with the character trace telling its reach
// and its interaction and nothing logged as an error. The light switch is a battle-pass reward: the
// profile's pass is at level 2, where it is unlocked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::Execute;
using Testing::RunResult;

namespace {

class CharacterRideTest : public Testing::RunFixture {};

std::vector<nlohmann::json> Picked(const std::vector<nlohmann::json>& lines, const std::string& event) {
    std::vector<nlohmann::json> picked;
    for (const auto& line : lines) {
        if (line.value("cat", "") == "character" && line.value("event", "") == event) picked.push_back(line);
    }
    return picked;
}

TEST_F(CharacterRideTest, TheCharacterWorksAMachineComesBackToItWalksBackToTheExitAndTurnsTheLightsOff) {
    for (const char* seed : {"3", "11"}) {
        SCOPED_TRACE(std::string("HALVANE_SEED=") + seed);
        ::setenv("HALVANE_SEED", seed, 1);
        const std::string errors = (dir / "errors.txt").string();
        std::filesystem::remove_all(dir / "profile");
        PrepareProfile({{"Exp", "100"}});
        const RunResult run = Execute(
            "--headless --trace character --scenario tests/e2e/scenarios/WalkToMachineAndExit.json " + Profile(),
            errors);
        ::unsetenv("HALVANE_SEED");
        const auto lines = Testing::PassedScenario(run, 24, errors);

        // The machine came within reach and was worked twice, the overlay's exit ending the work each
        // time; the switch acts at once.
        const auto starts = Picked(lines, "interact_start");
        ASSERT_EQ(starts.size(), 3u);
        for (int i : {0, 1}) {
            EXPECT_EQ(starts[i]["object"], "Machine");
            EXPECT_EQ(starts[i]["state"], "Machine");
            EXPECT_TRUE(starts[i]["process"].get<bool>());
        }
        EXPECT_EQ(starts[2]["object"], "Switch");
        EXPECT_FALSE(starts[2]["process"].get<bool>());
        const auto ends = Picked(lines, "interact_end");
        ASSERT_EQ(ends.size(), 2u);
        for (const auto& end : ends) {
            EXPECT_EQ(end["why"], "cancel");
            EXPECT_EQ(end["state"], "Play");
        }
        // In, out and in again between the two works.
        std::vector<bool> machineReach;
        for (const auto& reach : Picked(lines, "reach")) {
            if (reach["object"] == "Machine") machineReach.push_back(reach["in"].get<bool>());
        }
        ASSERT_GE(machineReach.size(), 3u);
        EXPECT_EQ(std::vector<bool>(machineReach.begin(), machineReach.begin() + 3),
                  (std::vector<bool>{true, false, true}));
        EXPECT_GE(Picked(lines, "position").size(), 5u) << "the character's place once a second";
    }
}

}  // namespace
