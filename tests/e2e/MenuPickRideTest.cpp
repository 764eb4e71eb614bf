// The menu's character picker played by the real executable, tapped as a player taps it: the arrows
// page the carousel, Go on a locked character leaves the player on the menu, and Go on an owned one
// takes that character into the lobby and, through the run elevator, into a ride, where the
// character on the floor is the one picked, with the pick logged once and nothing logged as an error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::Execute;
using Testing::RunResult;

namespace {

class MenuPickRideTest : public Testing::RunFixture {};

TEST_F(MenuPickRideTest, AnOwnedCharacterPickedOnTheMenuIsTheOneRidden) {
    ::setenv("HALVANE_SEED", "5", 1);
    const std::string errors = (dir / "errors.txt").string();
    const RunResult run = Execute(
        "--headless --trace analytics,state --scenario tests/e2e/scenarios/MenuPickAndRide.json " + Profile(), errors);
    ::unsetenv("HALVANE_SEED");
    const auto lines = Testing::PassedScenario(run, 25, errors);

    std::vector<std::string> picks, transitions;
    for (const auto& line : lines) {
        if (line.value("cat", "") == "analytics" && line.value("event", "") == "character_pick") {
            picks.push_back(line["value"].get<std::string>());
        } else if (line.value("cat", "") == "state" && line.value("event", "") == "transition") {
            transitions.push_back(line["from"].get<std::string>() + ">" + line["to"].get<std::string>());
        }
    }
    EXPECT_EQ(picks, std::vector<std::string>{"Suk"}) << "the locked Eggbert was never picked";
    ASSERT_GE(transitions.size(), 4u) << run.out;
    EXPECT_EQ(transitions[2], "Menu>LobbyInit") << "Go on the locked character left the menu";
}

}  // namespace

// The scenario's check of the ride's character reads the character object itself.
TEST_F(MenuPickRideTest, ExpectCharacterTellsWhichCharacterIsControlled) {
    std::ofstream(dir / "s.json") << R"([{"expect": {"state": "Menu"}, "within": 1}, {"tap": "Go"},
        {"expect": {"state": "Lobby"}, "within": 0.5}, {"expect_character": {"name": "Eg"}}])";
    const RunResult run = Execute("--headless --scenario " + (dir / "s.json").string() + " " + Profile());
    EXPECT_EQ(run.code, 1);
    const auto lines = Testing::JsonLines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[3]["error"], "expect_character: the character is Rollie, not Eg");
}
