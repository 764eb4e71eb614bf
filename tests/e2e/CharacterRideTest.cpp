// The run's character played by the real executable: it walks on its own feet from the elevator to
// the nearest machine along the floor's navigation, works it through the interact button until the
// overlay's exit, and walks back to the elevator's exit, with the character trace telling its reach
// and its interaction and nothing logged as an error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::Execute;
using Testing::JsonLines;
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

TEST_F(CharacterRideTest, TheCharacterWalksToAMachineWorksItAndWalksBackToTheExit) {
    for (const char* seed : {"3", "11"}) {
        SCOPED_TRACE(std::string("HALVANE_SEED=") + seed);
        ::setenv("HALVANE_SEED", seed, 1);
        const std::string errors = (dir / "errors.txt").string();
        std::filesystem::remove_all(dir / "profile");
        const RunResult run = Execute(
            "--headless --trace character --scenario tests/e2e/scenarios/WalkToMachineAndExit.json " + Profile(),
            errors);
        ::unsetenv("HALVANE_SEED");
        const auto lines = JsonLines(run.out);
        int done = 0;
        for (const auto& line : lines) {
            if (line.contains("cat")) continue;
            ++done;
            EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
        }
        EXPECT_EQ(done, 14);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(Testing::ReadText(errors).find("[error]"), std::string::npos) << Testing::ReadText(errors);

        // The machine came within reach, was worked, and the overlay's exit ended the work.
        const auto starts = Picked(lines, "interact_start");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0]["state"], "Machine");
        EXPECT_TRUE(starts[0]["process"].get<bool>());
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
