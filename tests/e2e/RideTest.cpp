// A ride started as a player starts one, by the real executable: from the menu to the lobby and its
// elevator, through the ride's start to play on a floor with machines, with the world trace telling
// each step of the floor's build and nothing logged as an error on the way; and a ride played down to
// its second floor and back to the banking screen, which leads through the leaderboard check to the
// statistics, from where the player leaves; and the cards screen's own Go taking the ride one floor
// down, once however often it is pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "RunSupport.h"

using Testing::Traced;

namespace {

class RideTest : public Testing::RunFixture {
protected:
    std::vector<nlohmann::json> Play(const std::string& scenario, const std::string& trace, int steps);
    // The states entered, in order, and the frame of each entry.
    static std::pair<std::vector<std::string>, std::vector<int>> Transitions(const std::vector<nlohmann::json>& lines) {
        std::pair<std::vector<std::string>, std::vector<int>> entered;
        for (const auto& line : Traced(lines, "state", "transition")) {
            entered.first.push_back(line["state"]);
            entered.second.push_back(line["frame"].get<int>());
        }
        return entered;
    }
};

}  // namespace

// Plays tests/e2e/scenarios/`scenario` headless with `trace`, expecting its `steps` steps all done and
// nothing logged as an error; the printed lines.
std::vector<nlohmann::json> RideTest::Play(const std::string& scenario, const std::string& trace, int steps) {
    return PlayScenario("tests/e2e/scenarios/" + scenario, steps, "--offline --trace " + trace);
}

TEST_F(RideTest, TheLobbysElevatorStartsARideThatPlaysOnAFloorWithMachines) {
    const auto lines = Play("LobbyToFloor.json", "state,world", 11);

    // The lobby's elevator goes through BpNext straight to the ride's start, which plays six jobs later.
    const auto transitions = Traced(lines, "state", "transition");
    std::vector<std::string> states;
    for (const auto& line : transitions) states.push_back(line["state"]);
    EXPECT_EQ(states, (std::vector<std::string>{"Loading", "Menu", "LobbyInit", "Lobby", "BpSpInit", "Play"}));
    ASSERT_EQ(transitions.size(), 6u);
    EXPECT_EQ(transitions[4]["to"], "BpNext");
    EXPECT_EQ(transitions[4]["redirects"], "BpSpInit");
    EXPECT_EQ(transitions[5]["frame"].get<int>() - transitions[4]["frame"].get<int>(), 6);

    // The floor: started, laid, built from pieces, filled job by job, navigable, ready with its machines.
    const auto starts = Traced(lines, "world", "floor_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["floor"], 1);
    EXPECT_EQ(starts[0]["theme"], "Museum") << "the first run plays the fourth theme";
    EXPECT_EQ(Traced(lines, "world", "map").size(), 1u);
    EXPECT_GE(Traced(lines, "world", "room").size(), 4u);
    std::vector<std::string> jobs;
    for (const auto& line : Traced(lines, "world", "job")) jobs.push_back(line["job"]);
    EXPECT_EQ(jobs, (std::vector<std::string>{"generate", "switch", "machines", "item_boxes", "discs", "tvs", "barrels",
                                              "navigation", "altereds", "finish"}));
    int machines = 0;
    for (const auto& line : Traced(lines, "world", "spawn")) machines += line["kind"] == "Machine";
    EXPECT_GE(machines, 1);
    const auto navigation = Traced(lines, "world", "navigation");
    ASSERT_EQ(navigation.size(), 1u);
    EXPECT_GT(navigation[0]["polygons"].get<int>(), 0);
    const auto ready = Traced(lines, "world", "floor_ready");
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0]["machines"], machines);
}

// The flow of a ride and its timing, not the way there: the scenario asks for the states the exits
// ask for (the next-floor exit's cards, then the return exit's banking) instead of walking to them.
TEST_F(RideTest, ARideGoesDownAFloorAndBackToTheBankingScreenAndTheStatistics) {
    const auto lines = Play("RideToBanking.json", "state,analytics", 20);

    const auto [states, frames] = Transitions(lines);
    ASSERT_EQ(states,
              (std::vector<std::string>{"Loading", "Menu", "LobbyInit", "Lobby", "BpSpInit", "Play", "Cards",
                                        "NextRoom", "Play", "SaveOil", "ScoreboardInit", "Stats", "TutorialV3Init"}));
    // The banking screen counts for about a second and a half of its own before the check, which
    // answers within a few frames.
    EXPECT_GE(frames[10] - frames[9], 85);
    EXPECT_LE(frames[10] - frames[9], 100);
    EXPECT_LE(frames[11] - frames[10], 4);

    std::vector<std::string> events;
    for (const auto& line : lines) {
        // As the funnel has them; each is traced again as "sent" once the services take it.
        if (line.value("cat", "") == "analytics" && line["event"] != "sent") events.push_back(line["event"]);
    }
    // The first ride's experience reaches the pass's first level.
    EXPECT_EQ(events, (std::vector<std::string>{"config_var", "sp_enter", "save_oil", "level_gain"}));
}

// The first ride is the tutorial's, with no coin to redraw: the cards drawn on the way from the floor
// are taken with Go, pressed twice, and the ride goes on to the second floor only.
TEST_F(RideTest, TheCardsScreensGoLeadsOneFloorDownHoweverOftenItIsPressed) {
    const auto lines = Play("CardsToNextFloor.json", "state,analytics", 17);

    const auto [states, frames] = Transitions(lines);
    ASSERT_EQ(states, (std::vector<std::string>{"Loading", "Menu", "LobbyInit", "Lobby", "BpSpInit", "Play", "Cards",
                                                "NextRoom", "Play"}));
    // The hand slides onto the stack for about a second before the next floor is asked for.
    EXPECT_GE(frames[7] - frames[6], 55);
    for (const auto& line : lines) {
        if (line.value("cat", "") == "analytics") {
            EXPECT_NE(line["event"], "cards_redraw") << "nothing to pay with";
        }
    }
}

// What the lobby and a cleared floor held goes back to the system in a frame between their going and
// the next floor's start, so that the next floor never stands on top of it, and never in the frames
// of a floor's start, whose time the hand-back would add to.
TEST_F(RideTest, TheLobbyAndAClearedFloorAreHandedBackBeforeTheNextFloorStartsAndNotWhileItDoes) {
    const auto lines = Play("CardsToNextFloor.json", "state,world,memory", 17);

    auto frame = [](const nlohmann::json& line) { return line["frame"].get<int>(); };
    std::vector<int> returned;
    for (const auto& line : Traced(lines, "memory", "returned")) returned.push_back(frame(line));
    auto returnedWithin = [&](int after, int before) {
        return std::any_of(returned.begin(), returned.end(), [&](int at) { return at > after && at < before; });
    };
    std::vector<int> gone;  // the lobby left, then the first floor cleared
    for (const auto& line : Traced(lines, "state", "transition")) {
        if (line["state"] == "BpSpInit") gone.push_back(frame(line));
    }
    for (const auto& line : Traced(lines, "world", "cleanup")) gone.push_back(frame(line));
    std::vector<int> starts, ready;
    for (const auto& line : Traced(lines, "world", "init")) {
        if (!line.value("ignored", true)) starts.push_back(frame(line));
    }
    for (const auto& line : Traced(lines, "world", "floor_ready")) ready.push_back(frame(line));
    ASSERT_EQ(gone.size(), 2u);
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(ready.size(), 2u);
    for (size_t floor = 0; floor < starts.size(); ++floor) {
        SCOPED_TRACE("floor " + std::to_string(floor + 1));
        EXPECT_LT(gone[floor], starts[floor]);
        EXPECT_TRUE(returnedWithin(gone[floor] - 1, starts[floor])) << "nothing went back before the floor started";
        EXPECT_FALSE(returnedWithin(starts[floor] - 1, ready[floor] + 1)) << "a hand-back in the floor's start";
    }
}
