// Rides played as a player plays them, by the real executable on a fixed seed: from the menu's Play
// through the lobby's elevator, walking, pressing Interact, playing the machines' skill checks and
// tapping the screens' buttons, with nothing asked of the state machine directly. Two floors worked
// and banked at the return exit; a player who stands still until an altered character kills it and
// gives up, losing what it had not banked; and a death paid off with coins, the store looked in on
// from the death screen, the hearts back and the ride played on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "RunSupport.h"

using Testing::Traced;

namespace {

class PlayerRideTest : public Testing::RunFixture {
protected:
    // Plays tests/e2e/scenarios/`scenario` with HALVANE_SEED `seed` on this test's profile, tracing
    // `trace`; every one of its `steps` steps must pass and nothing be logged as an error.
    std::vector<nlohmann::json> Play(const std::string& scenario, const char* seed, int steps,
                                     const std::string& trace = "world,character,state") {
        return PlayScenario("tests/e2e/scenarios/" + scenario, steps, "--trace " + trace, seed);
    }

    // The profile of a player who has ridden `rides` times before (after the first, the death screen
    // offers every way on, and the lobby's first-visit hint has been seen), with `oil` banked,
    // `coins` to spend, `unlocked` (a JSON object of character names) to pick from on the menu's
    // carousel and `exp` of battle-pass experience (from 100, level 2, its floors have the light switch).
    void Prepare(int rides, int oil, int coins, const std::string& unlocked = "{}", int exp = 0) {
        PrepareProfile({{"SpSessionsCount", std::to_string(rides)},
                        {"Exp", std::to_string(exp)},
                        {"Oil", std::to_string(oil)},
                        {"Coins", std::to_string(coins)},
                        {"CharactersUnlocked", "'" + unlocked + "'"},
                        {"IsLobbyHintShown", rides > 0 ? "1" : "0"}});
    }

    // The states entered, in order, from the state trace.
    static std::vector<std::string> States(const std::vector<nlohmann::json>& lines) {
        std::vector<std::string> states;
        for (const auto& line : Traced(lines, "state", "transition")) states.push_back(line["to"]);
        return states;
    }

    // The hearts the character trace reported, in order, with the time of each.
    static std::vector<std::pair<double, int>> Hearts(const std::vector<nlohmann::json>& lines) {
        std::vector<std::pair<double, int>> hearts;
        for (const auto& line : Traced(lines, "character", "access")) {
            if (line["field"] == "Hearts") hearts.emplace_back(line["time"].get<double>(), line["value"].get<int>());
        }
        return hearts;
    }
};

}  // namespace

TEST_F(PlayerRideTest, ARespawnPaidWithCoinsBringsTheHeartsBackOnceAndTheRideGoesOn) {
    Prepare(1, 35, 5);
    const auto lines = Play("RespawnPaidWithCoins.json", "2", 20);

    // Killed where it stood, the player looked in at the store, came back to the same price, paid it
    // and played on.
    const std::vector<std::string> states = States(lines);
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(states.end() - 5, states.end()),
              (std::vector<std::string>{"Play", "Death", "Store", "Death", "Revive"}));
    const auto transitions = Traced(lines, "state", "transition");
    EXPECT_EQ(transitions.back()["state"], "Play");

    // Hit down before the death, every heart back at the respawn.
    const double revived = transitions.back()["time"].get<double>();
    std::vector<int> before, after;
    for (const auto& [time, value] : Hearts(lines)) (time < revived ? before : after).push_back(value);
    ASSERT_FALSE(before.empty());
    EXPECT_LT(*std::min_element(before.begin(), before.end()), 3);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), 3);

    const nlohmann::json saved = SavedProfile();
    EXPECT_EQ(saved["Coins"], 4) << "one respawn at a price of one, paid once";
    EXPECT_EQ(saved["Oil"], 35);
    EXPECT_EQ(saved["SpSessionsCount"], 2);

    // The respawn starts 3 s in which no altered character hits the character.
    const auto graces = Traced(lines, "world", "respawn_grace");
    ASSERT_FALSE(graces.empty()) << "the respawn's grace is traced";
    EXPECT_NEAR(graces.front()["time"].get<double>(), revived, 0.1);
    bool hitAfterGrace = false;
    for (const auto& attack : Traced(lines, "world", "altered_attack")) {
        const double at = attack["time"].get<double>();
        EXPECT_FALSE(at >= revived && at < revived + 3.0) << "hit in the grace: " << attack.dump();
        hitAfterGrace |= at >= revived + 3.0;
    }
    // The killer stayed in reach, so it was the grace that held its hits off.
    EXPECT_TRUE(hitAfterGrace) << "hit again once the grace was over";
}

namespace {

// Whether `wanted` appears in `states` in this order, other states between allowed.
bool InOrder(const std::vector<std::string>& states, const std::vector<std::string>& wanted) {
    size_t next = 0;
    for (const std::string& state : states) {
        if (next < wanted.size() && state == wanted[next]) ++next;
    }
    return next == wanted.size();
}

}  // namespace

// A first ride (its deaths are respawned free) with Razzy, quick at machines, who dodges the altered
// characters by turning the lights off (her pass has reached level 2, which unlocks the light switch)
// and coming back to the work they broke off. Where she slips away
// and where she is killed are placed for this seed's two floors, so a change to how the altered
// characters move or see means placing them again; this seed needs the fewest of them.
TEST_F(PlayerRideTest, TwoFloorsWorkedWithSkillChecksAreBankedAtTheReturnExit) {
    Prepare(0, 0, 0, R"({"Razzy": true})", 100);
    const auto lines = Play("TwoFloorsToTheBank.json", "4", 164, "world,character,state,bus");

    EXPECT_TRUE(
        InOrder(States(lines), {"BpNext", "Play", "Cards", "NextRoom", "Play", "SaveOil", "ScoreboardInit", "Stats"}))
        << "the lobby's elevator, floor 1, its exit's cards, floor 2, its return exit, the bank";
    const auto floors = Traced(lines, "world", "floor_ready");
    ASSERT_EQ(floors.size(), 2u);
    int machines = 0;
    for (const auto& floor : floors) machines += floor["machines"].get<int>();
    EXPECT_EQ(static_cast<int>(Traced(lines, "world", "yield").size()), machines) << "every machine worked";
    for (const auto& line : lines) {
        if (line.value("kind", "") == "skill_check") {
            EXPECT_EQ(line["details"]["grade"], "A") << line.dump();
        }
    }

    // The oil the machines yielded, less what the altered characters' oil attacks took (a machine's
    // oil of the floor each), is the unbanked oil after every yield and what the return exit banked.
    int floor = 0, unbanked = 0;
    for (const auto& line : lines) {
        const std::string event = line.value("event", "");
        if (line.value("cat", "") == "world" && event == "floor_start") floor = line["floor"].get<int>();
        if (line.value("cat", "") == "bus" && event == "OnOilAttack") unbanked -= 10 * floor;
        if (line.value("cat", "") == "world" && event == "yield") {
            unbanked += line["oil"].get<int>();
            EXPECT_EQ(line["unbanked"].get<int>(), unbanked) << line.dump();
        }
    }
    EXPECT_GT(unbanked, 0);
    const nlohmann::json saved = SavedProfile();
    EXPECT_EQ(saved["Oil"], unbanked);
    EXPECT_EQ(saved["SpSessionsCount"], 1);
}

TEST_F(PlayerRideTest, AStillPlayerKilledByAnAlteredCharacterGivesUpAndLosesWhatItHadNotBanked) {
    // Razzy, quick at machines, works one before an altered character finds her: on this floor the
    // machine is done some 30 s before the first one sees her, so the ride does not hang on the frame.
    Prepare(1, 35, 5, R"({"Razzy": true})");
    const auto lines = Play("StandStillAndGiveUp.json", "1", 23);

    const auto yields = Traced(lines, "world", "yield");
    ASSERT_FALSE(yields.empty());
    EXPECT_GT(yields.back()["unbanked"].get<int>(), 0) << "oil gathered and not banked";
    const std::vector<std::string> states = States(lines);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(states.end() - 3, states.end()),
              (std::vector<std::string>{"Death", "ScoreboardInit", "Stats"}));
    EXPECT_EQ(std::count(states.begin(), states.end(), "SaveOil"), 0);
    bool attacked = false;
    for (const auto& attack : Traced(lines, "world", "altered_attack")) attacked |= attack["type"] == "Normal";
    EXPECT_TRUE(attacked) << "an altered character's hits";

    const nlohmann::json saved = SavedProfile();
    EXPECT_EQ(saved["Oil"], 35) << "the banked oil as it was";
    EXPECT_EQ(saved["Coins"], 5) << "nothing paid";
}
