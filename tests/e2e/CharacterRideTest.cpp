// The run's character played by the real executable: it walks on its own feet from the elevator to
// the nearest machine along the floor's navigation, works it through the interact button until the
// overlay's exit, walks back to the elevator's exit and on to the light switch beside its door,
// which it turns off, with the character trace telling its reach and its interaction and nothing
// logged as an error.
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

TEST_F(CharacterRideTest, TheCharacterWalksToAMachineWorksItWalksBackToTheExitAndTurnsTheLightsOff) {
    for (const char* seed : {"3", "11"}) {
        SCOPED_TRACE(std::string("HALVANE_SEED=") + seed);
        ::setenv("HALVANE_SEED", seed, 1);
        const std::string errors = (dir / "errors.txt").string();
        std::filesystem::remove_all(dir / "profile");
        const RunResult run = Execute(
            "--headless --trace character --scenario tests/e2e/scenarios/WalkToMachineAndExit.json " + Profile(),
            errors);
        ::unsetenv("HALVANE_SEED");
        const auto lines = Testing::PassedScenario(run, 17, errors);

        // The machine came within reach, was worked, and the overlay's exit ended the work; the switch
        // acts at once.
        const auto starts = Picked(lines, "interact_start");
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts[0]["object"], "Machine");
        EXPECT_EQ(starts[0]["state"], "Machine");
        EXPECT_TRUE(starts[0]["process"].get<bool>());
        EXPECT_EQ(starts[1]["object"], "Switch");
        EXPECT_FALSE(starts[1]["process"].get<bool>());
        const auto ends = Picked(lines, "interact_end");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]["why"], "cancel");
        EXPECT_EQ(ends[0]["state"], "Play");
        bool reachedMachine = false;
        for (const auto& reach : Picked(lines, "reach")) reachedMachine |= reach["object"] == "Machine" && reach["in"];
        EXPECT_TRUE(reachedMachine);
        EXPECT_GE(Picked(lines, "position").size(), 5u) << "the character's place once a second";
    }
}

}  // namespace
