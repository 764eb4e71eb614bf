// A character bought with what rides earned, by the real executable as a player buys it: a fresh
// profile plays its first ride and the tutorial level to their banks, and a second start pages the
// menu's picker to Eggbert, opens the unlock screen, pays his price in oil and mind, meets him on
// the introduction screen and rides him from the lobby until an altered employee gets him. The
// saved profile then owns him and holds what the rides banked less his price.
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

class UnlockRideTest : public Testing::RunFixture {
protected:
    std::vector<nlohmann::json> Play(const std::string& scenario, int steps) {
        const std::string file = Testing::ScenarioForThisBuild(dir, scenario, steps);
        return PlayScenario(file, steps, "--trace progress,state", "2");
    }
    nlohmann::json Saved() {
        const RunResult dump = Execute("--dump-profile " + Profile());
        return nlohmann::json::parse(dump.out, nullptr, false);
    }
};

TEST_F(UnlockRideTest, OilEarnedByRidingBuysACharacterWhoIsThenRidden) {
    Play("FirstStartThroughTheTutorial.json", 120);
    const nlohmann::json earned = Saved();
    ASSERT_TRUE(earned.is_object());
    const int oil = earned.value("Oil", 0);
    const int mind = earned.value("Mind", 0);
    ASSERT_GE(oil, 10) << "the rides banked enough for Eggbert";
    EXPECT_FALSE(earned.contains("CharactersUnlocked") && earned["CharactersUnlocked"].contains("Eg"));

    const auto lines = Play("UnlockWithOilAndRide.json", 36);
    const auto unlocks = Traced(lines, "progress", "unlock");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0]["name"], "Eg");
    EXPECT_EQ(unlocks[0]["route"], "oil_mind");
    EXPECT_EQ(unlocks[0]["oil"], 10);
    EXPECT_EQ(unlocks[0]["mind"], 0);
    bool picked = false;
    for (const auto& pick : Traced(lines, "progress", "pick")) picked = picked || pick["character"] == "Eg";
    EXPECT_TRUE(picked);

    std::vector<std::string> states;
    for (const auto& line : Traced(lines, "state", "transition")) states.push_back(line["state"]);
    const auto at = [&states](const std::string& state) {
        return std::find(states.begin(), states.end(), state) - states.begin();
    };
    ASSERT_LT(at("Stats"), static_cast<long>(states.size()));
    EXPECT_LT(at("CharacterUnlock"), at("CharacterIntroScene"));
    EXPECT_LT(at("CharacterIntroScene"), at("Play")) << "met before he is ridden";
    EXPECT_LT(at("Death"), at("Stats"));

    const nlohmann::json saved = Saved();
    EXPECT_EQ(saved["CharactersUnlocked"], (nlohmann::json{{"Eg", true}}));
    EXPECT_EQ(saved.value("Oil", 0), oil - 10) << "his price, and nothing banked by the ride he lost";
    EXPECT_EQ(saved.value("Mind", 0), mind);
    EXPECT_EQ(saved["SpSessionsCount"], earned["SpSessionsCount"].get<int>() + 1);
}

}  // namespace
