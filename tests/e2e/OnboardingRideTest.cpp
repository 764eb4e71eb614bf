// A new player's first steps, played by the real executable on a fresh profile as a player plays
// them: the menu's Go, the lobby's first-visit hint and its guide to the car, the first ride (its
// ribbon followed to a machine, the machine worked through its checks while the altered employee is
// dodged by running off to the floor's far side, and past two deaths by free respawns (a new player's
// battle pass has no light switch yet), then the ribbon back to the return exit, whose advert is
// watched to bank), the statistics, and then the scripted tutorial level with every hint read and
// closed, its machine worked through the check held for its hint, the altered employee met and the level's exit taken,
// on to the statistics and the battle pass. A second start of the same profile goes to the menu and
// into the lobby with no tutorial and no hint.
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

class OnboardingRideTest : public Testing::RunFixture {
protected:
    std::vector<nlohmann::json> Play(const std::string& scenario, int steps) {
        const std::string file = Testing::ScenarioForThisBuild(dir, scenario, steps);
        // A variant other than the one that skips the employee's warnings.
        return PlayScenario(file, steps, "--trace tutorial,state,analytics,world", "2");
    }

    static std::vector<std::string> Texts(const std::vector<nlohmann::json>& lines, const std::string& event) {
        std::vector<std::string> texts;
        for (const auto& line : Traced(lines, "tutorial", event)) texts.push_back(line["text"]);
        return texts;
    }
    static int Logged(const std::vector<nlohmann::json>& lines, const std::string& event) {
        return static_cast<int>(Traced(lines, "analytics", event).size());
    }
    static std::vector<std::string> States(const std::vector<nlohmann::json>& lines) {
        std::vector<std::string> states;
        for (const auto& line : Traced(lines, "state", "transition")) states.push_back(line["state"]);
        return states;
    }
};

TEST_F(OnboardingRideTest, ANewPlayerIsLedThroughTheLobbyTheFirstRideAndTheTutorialLevel) {
    const auto lines = Play("FirstStartThroughTheTutorial.json", 120);

    const std::vector<std::string> hints = {"Go to the elevator to start the shift",
                                            "Welcome to Ostrel Labs",
                                            "Let's do the machine",
                                            "Tap when the arrow\non green marker",
                                            "Return with the extracted Neuth",
                                            "Oh, watch out,\nthis is an altered employee",
                                            "You shouldn't really\nlet them reach you"};
    EXPECT_EQ(Texts(lines, "hint_shown"), hints);
    EXPECT_EQ(Texts(lines, "hint_closed"), hints) << "each read and closed once";

    // The lobby's ribbon along its four points, the first ride's way to a machine and from it back
    // to the exit, then the level's two of two points each.
    const auto guides = Traced(lines, "tutorial", "guide");
    ASSERT_EQ(guides.size(), 5u);
    EXPECT_EQ(guides[0]["points"], 4);
    EXPECT_GE(guides[1]["points"], 2);
    EXPECT_GE(guides[2]["points"], 2);
    EXPECT_EQ(guides[2]["fromX"], guides[1]["toX"]) << "the way back starts at the machine";
    EXPECT_EQ(guides[2]["fromZ"], guides[1]["toZ"]);
    EXPECT_EQ(guides[3]["points"], 2);
    EXPECT_EQ(guides[4]["points"], 2);
    for (const auto& guide : guides) EXPECT_TRUE(guide["drawn"].get<bool>()) << guide.dump();

    // The first ride is banked by its return exit, with the oil of the one machine worked before it
    // (the tutorial level's machine yields, and its exit banks, later).
    const auto banks = Traced(lines, "world", "bank");
    ASSERT_FALSE(banks.empty());
    int before = 0;
    for (const auto& yield : Traced(lines, "world", "yield")) before += yield["frame"] < banks[0]["frame"];
    EXPECT_EQ(before, 1);
    EXPECT_EQ(banks[0]["exit"], "ReturnTrigger");
    EXPECT_GT(banks[0]["oil"].get<int>(), 0);
    EXPECT_EQ(banks[0]["banked"], banks[0]["oil"]) << "a fresh profile had no oil before";

    const auto stages = Traced(lines, "tutorial", "stage_finished");
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front()["stage"], "MenuGoButton") << "the menu's Go finishes the first stage";

    EXPECT_EQ(Logged(lines, "tutorial_start"), 1);
    EXPECT_EQ(Logged(lines, "hint_read"), 5) << "after hints 2 to 6";

    const std::vector<std::string> states = States(lines);
    const auto at = [&states](const std::string& state) {
        return std::find(states.begin(), states.end(), state) - states.begin();
    };
    ASSERT_LT(at("TutorialV3Finish"), static_cast<long>(states.size())) << "the level's exit was taken";
    EXPECT_LT(at("Lobby"), at("Play")) << "the first ride starts from the lobby";
    EXPECT_LT(at("Play"), at("SaveOil")) << "and is banked";
    EXPECT_LT(at("SaveOil"), at("Stats"));
    EXPECT_LT(at("Stats"), at("TutorialV3Init")) << "its statistics lead into the tutorial level";
    EXPECT_LT(at("TutorialV3Init"), at("TutorialV3Finish"));
    EXPECT_EQ(std::count(states.begin(), states.end(), "TutorialV3Restart"), 0) << "never scared";
    EXPECT_EQ(std::vector<std::string>(states.end() - 4, states.end()),
              (std::vector<std::string>{"ScoreboardInit", "Stats", "BattlepassInit", "Battlepass"}));

    const RunResult dump = Execute("--dump-profile " + Profile());
    const nlohmann::json saved = nlohmann::json::parse(dump.out, nullptr, false);
    EXPECT_EQ(saved["IsTutorialV3Passed"], 1);
    EXPECT_EQ(saved["IsLobbyHintShown"], 1);
    EXPECT_EQ(saved["Oil"], banks.back()["banked"]);

    // The same profile started again: the menu, and a lobby with nothing more to teach.
    const auto again = Play("SecondStartStraightToTheMenu.json", 6);
    const std::vector<std::string> second = States(again);
    EXPECT_EQ(std::count(second.begin(), second.end(), "TutorialV3Init"), 0);
    EXPECT_TRUE(Texts(again, "hint_shown").empty());
    EXPECT_TRUE(Traced(again, "tutorial", "guide").empty());
}

}  // namespace
