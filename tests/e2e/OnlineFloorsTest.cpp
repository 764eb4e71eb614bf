// An online ride's floors end to end with real processes: three games against one halvane-services
// daemon meet in a public ride and share out a floor's machines, each working one with its skill
// checks played, and every game sees every machine finished, its own and the others'. Then one takes
// the return exit home and banks the oil it carried while the two others play on and take the
// elevator to the next floor together; or all three take it together, share out the next floor too,
// and one goes home from there while the others stay on, all of them playing as cautious players.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RunSupport.h"

using Testing::JsonLines;
using Testing::ReadText;
using Testing::Traced;

namespace {

class OnlineFloorsTest : public Testing::DaemonFixture {
protected:
    struct Rider {
        std::string name;
        std::vector<int> picks;  // the machine it works on each floor, counted across the floor
        int homeAfter;           // the floor (from 1) it goes home from once that floor is finished
        Game game;
        std::vector<nlohmann::json> lines;
    };

    // The turns of the light switch the first player gives as each floor starts (a deeper floor's
    // machines take longer), and the second once its work there is done.
    std::array<int, 2> firstTurns = {2, 4};
    static constexpr int AFTER_TURNS[] = {1, 1};
    // Whether on each floor the second, its work done, keeps the lights off (turn after turn) until
    // every machine of the floor is finished, one for each player, rather than for its AFTER_TURNS.
    std::array<bool, 2> darkUntilDone = {false, false};

    // Each player owns Razzy, who is quick at machines.
    void Prepare(const Rider& rider) {
        // The light switch comes with the battle pass's second level.
        PrepareProfileIn(dir / rider.name, {{"CharactersUnlocked", R"('{"Razzy": true}')"}, {"Exp", "100"}});
    }

    // A teammate lying downed within reach is walked to and revived first, as a player does before
    // going on; with nobody downed the step is skipped. Interact also opens a vending machine that
    // stands in reach there: its screen is closed again.
    static constexpr const char* REVIVE =
        R"({"when": [{"walk_to": "DownedPlayer", "within": 60}], "then": [{"tap": "Interact"}, {"wait": 1},
        {"when": [{"expect": {"state": "Vending"}}], "then": [{"tap": "Back"}, {"wait": 0.5}]}]})";
    // A player lying downed waits for a teammate to stand it up before trying again.
    static constexpr const char* STOOD_UP = R"({"expect": {"field": "IsDowned", "equals": false}, "within": 150})";
    // The same as a step of its own, tried again should the teammate be out of reach when tapped.
    static std::string Revive() { return std::string(R"({"retry": [)") + REVIVE + R"(], "times": 3})"; }

    // Turns of the light switch, with their steps: each waits for the lights to come on again and turns
    // them off (the altered character sees five metres in the light, one in the dark, and the lights
    // stay off fifteen seconds a turn). A turn another player gave in the same moment counts.
    // A player that stepped away while it waited walks back to the switch first.
    static std::pair<std::string, int> Turns(int turns) {
        const std::string walk = R"({"retry": [{"walk_to": "Switch", "within": 60}], "times": 3})";
        std::string text = walk;
        for (int turn = 0; turn < turns; ++turn) {
            text += R"(,
  {"expect": {"field": "IsLightOn", "equals": true}, "within": 30},
  )" + walk + R"(,
  {"interact": true},
  {"expect": {"field": "IsLightOn", "equals": false}, "within": 5})";
        }
        return {text, 1 + 4 * turns};
    }

    // Turns of the light switch until the floor's `machines` are all finished, as one step: each
    // round walks to the switch (a player lying downed waits to be stood up first), waits there for
    // the lights to come on, turns them off and looks whether the last machine is done; the lights
    // stay off fifteen seconds a turn, and twenty rounds are five minutes of dark.
    static std::string TurnsUntilDone(int machines) {
        return std::string(R"({"retry": [
    )") + STOOD_UP +
               R"(,
    {"walk_to": "Switch", "within": 60},
    {"expect": {"field": "IsLightOn", "equals": true}, "within": 30},
    {"walk_to": "Switch", "within": 60},
    {"interact": true},
    {"expect": {"field": "IsLightOn", "equals": false}, "within": 5},
    {"expect": {"field": "FinishedMachines", "equals": )" +
               std::to_string(machines) + R"(}}
  ], "times": 20})";
    }

    // A floor's work, with its steps: the machine `pick`, its skill checks played, walked to again
    // when the altered character breaks the work off, and `role` the player's part with the lights.
    // The first keeps them off while the others set out, `first` turns of the switch, and the second
    // keeps them off `after` turns once its work is done, for the last at work (or, `untilDone` not
    // 0, until that many machines are finished); whoever is seen at work runs to the switch, turns
    // the lights off and goes back.
    static std::pair<std::string, int> Work(int pick, size_t role, int first, int after, int untilDone) {
        std::string text;
        int steps = 1;
        const bool lights = first > 0;
        if (role == 0 && lights) {
            const auto [turns, turnSteps] = Turns(first);
            text += turns + ",\n  ";
            steps += turnSteps;
        }
        text += std::string(R"({"retry": [
    )") + STOOD_UP +
                ",\n    " + REVIVE + ",\n    " +
                (lights ? R"({"walk_to": "Switch", "within": 60},
    {"interact": true},
    )"
                        : "") +
                R"({"walk_to": "Machine", "pick": )" + std::to_string(pick) + R"(, "within": 60},
    {"wait": 0.6},
    {"interact": true},
    {"expect": {"state": "Machine", "screen": "Machine"}, "within": 1},
    {"work": "A", "within": 120}
  ], "times": 8})";
        if (role == 1 && lights && untilDone) {
            text += ",\n  " + TurnsUntilDone(untilDone);
            steps += 1;
        } else if (role == 1 && lights) {
            const auto [turns, turnSteps] = Turns(after);
            text += ",\n  " + turns;
            steps += turnSteps;
        }
        return {text, steps};
    }

    // The elevator to the next floor, `room` its index, with its steps: walked onto once the work is
    // done (a teammate lying downed revived first), to wait there for the others and the last
    // machine; then the new floor with `players` in the session, stayed on `stay` seconds (the last
    // long enough for the other game to see it there).
    static std::pair<std::string, int> Elevator(int players, int room, int stay) {
        return {Revive() + R"(,
  {"retry": [)" + std::string(STOOD_UP) +
                    R"(, {"walk_to": "MpNextLevelTrigger", "within": 120}], "times": 3},
  {"expect": {"field": "RoomIndex", "equals": )" +
                    std::to_string(room) + R"(}, "within": 300},
  {"expect": {"field": "FinishedMachines", "equals": 0}, "within": 30},
  {"expect": {"state": "Play", "screen": "Play"}},
  {"expect": {"players": )" +
                    std::to_string(players) + R"(, "characters": )" + std::to_string(players) + R"(}, "within": 120},
  {"wait": )" + std::to_string(stay) +
                    R"(})",
                7};
    }

    // The steps played as a cautious player plays them: every walk and every machine's work keeps
    // clear of the altered characters in view in the dark at `WARY` metres, stepping away from one
    // that comes nearer, waiting while one stands by its way and leaving the machine for it; a wait
    // for the lights at the switch steps away only from one `SWITCH_WARY` metres off (one that
    // would walk into it), so as to be at the switch as the lights come on, and goes back to it.
    static constexpr const char* WARY = "3";
    static constexpr const char* SWITCH_WARY = "2";
    static std::string Wary(const std::string& steps) {
        static const std::regex careful(
            R"re((\{"(walk_to|work)": "[A-Za-z]+"(, "pick": [0-9]+)?, "within": [0-9]+)\})re");
        static const std::regex waiting(
            R"re((\{"expect": \{"field": "IsLightOn", "equals": true\}, "within": [0-9]+)\})re");
        const std::string walks = std::regex_replace(steps, careful, std::string("$1, \"wary\": ") + WARY + "}");
        return std::regex_replace(walks, waiting, std::string("$1, \"wary\": ") + SWITCH_WARY + "}");
    }

    // The shared ride with this player's part in it, and its steps: the floors it works, the
    // elevators it takes with the others, and the return exit home, waited in until the last machine
    // is finished (a teammate lying downed revived first), then the exit reason screen and the
    // statistics; the others' last elevator goes without the one who went home.
    // From the floor `cautiousFrom` (from 0) on the player plays as a cautious one: it runs (its run
    // button pressed as that floor starts: it runs until its stamina is spent, and gets it back at
    // work) and plays every step with care (Wary).
    std::pair<std::string, int> Scenario(const Rider& rider, size_t role, int riders, bool deeper,
                                         size_t cautiousFrom) {
        std::string ride;
        size_t careful = std::string::npos;
        int steps = 11;
        for (size_t floor = 0; floor < rider.picks.size(); ++floor) {
            if (floor) ride += ",\n  ";
            if (floor == cautiousFrom) {
                careful = ride.size();
                ride += R"({"tap": "Run"},
  )";
                ++steps;
            }
            const auto [work, workSteps] = Work(rider.picks[floor], role, firstTurns[floor], AFTER_TURNS[floor],
                                                darkUntilDone[floor] ? riders : 0);
            ride += work;
            steps += workSteps;
            if (static_cast<int>(floor) + 1 == rider.homeAfter) {
                ride += ",\n  " + Revive() + R"(,
  {"retry": [)" + std::string(STOOD_UP) +
                        R"(, {"walk_to": "MpReturnTrigger", "within": 120}], "times": 3},
  {"expect": {"state": "MpExitReason", "screen": "MpExitReason", "label": "Label", "text": "You succeed"},
   "within": 300},
  {"expect": {"state": "Stats", "screen": "Stats"}, "within": 30})";
                steps += 4;
                break;
            }
            const bool together = floor + 1 < rider.picks.size();
            if (!together && !deeper) {
                ride += R"(,
  {"expect": {"players": )" +
                        std::to_string(riders - 1) + R"(, "characters": )" + std::to_string(riders - 1) +
                        R"(}, "within": 300},
  {"expect": {"field": "RoomIndex", "equals": )" +
                        std::to_string(floor) + R"(}},
  {"wait": 3})";
                steps += 3;
                break;
            }
            if (!together) {
                // The elevator takes along whoever is in the session when it leaves: the others board
                // it once the one going home has gone, as teammates see them off.
                ride += R"(,
  {"expect": {"players": )" +
                        std::to_string(riders - 1) + R"(, "characters": )" + std::to_string(riders - 1) +
                        R"(}, "within": 300})";
                steps += 1;
            }
            const auto [elevator, elevatorSteps] =
                Elevator(together ? riders : riders - 1, static_cast<int>(floor) + 1, together ? 1 : 5);
            ride += ",\n  " + elevator;
            steps += elevatorSteps;
        }
        if (careful != std::string::npos) ride = ride.substr(0, careful) + Wary(ride.substr(careful));
        return {ScenarioWith("OnlineFloors.json", rider.name, {{"\\$RIDE", ride}}), steps};
    }

    // Starts the three games of one public ride on `seed` and plays them to their end, the players
    // cautious ones from the floor `cautiousFrom` on.
    void Ride(std::vector<Rider>& riders, const char* seed, bool deeper, size_t cautiousFrom = std::string::npos) {
        const std::string url = StartDaemon();
        ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
        for (const Rider& rider : riders) Prepare(rider);
        std::vector<int> steps;
        ::setenv("HALVANE_SEED", seed, 1);
        for (Rider& rider : riders) {
            const auto [scenario, count] =
                Scenario(rider, steps.size(), static_cast<int>(riders.size()), deeper, cautiousFrom);
            steps.push_back(count);
            rider.game = StartGame(rider.name, {"--services", url, "--scenario", scenario}, "net,world,bus,character");
        }
        ::unsetenv("HALVANE_SEED");
        for (Rider& rider : riders) {
            EXPECT_EQ(Wait(rider.game, std::chrono::seconds(900)), 0) << ReadText(rider.game.out);
            rider.lines = JsonLines(ReadText(rider.game.out));
        }
        for (size_t i = 0; i < riders.size(); ++i) ExpectPassed(riders[i].game, steps[i]);
    }

    // The machine this game's player worked on each floor: the network ids its retries' work named.
    static std::vector<std::string> Worked(const std::vector<nlohmann::json>& lines) {
        std::vector<std::string> ids;
        for (const auto& line : lines) {
            if (line.value("kind", "") == "retry" && line.value("ok", false) && line["details"].contains("machine")) {
                ids.push_back(line["details"].value("id", ""));
            }
        }
        return ids;
    }

    // The machines this game saw finished, by network id.
    static std::set<std::string> Finished(const std::vector<nlohmann::json>& lines) {
        std::set<std::string> ids;
        for (const auto& line : Traced(lines, "net", "machine_finished")) {
            ids.insert(std::to_string(line["id"].get<long long>()));
        }
        return ids;
    }

    // The floors this game built, in order: the map of each.
    static std::vector<std::string> Maps(const std::vector<nlohmann::json>& lines) {
        std::vector<std::string> maps;
        for (const auto& line : Traced(lines, "world", "map")) maps.push_back(line.value("cells", ""));
        return maps;
    }

    // Every machine the riders worked, on `floor` (from 0): one each, all different, and every game
    // that was there saw each of them finished, the one its player worked and those the others did.
    static void ExpectSharedOut(const std::vector<Rider>& riders, size_t floor) {
        std::set<std::string> worked;
        for (const Rider& rider : riders) {
            const std::vector<std::string> ids = Worked(rider.lines);
            ASSERT_GT(ids.size(), floor) << rider.name << " worked no machine on floor " << floor + 1;
            worked.insert(ids[floor]);
        }
        worked.erase("");
        EXPECT_EQ(worked.size(), riders.size()) << "floor " << floor + 1 << ": one machine each";
        for (const Rider& rider : riders) {
            const std::set<std::string> finished = Finished(rider.lines);
            for (const std::string& id : worked) EXPECT_TRUE(finished.contains(id)) << rider.name << " machine " << id;
        }
    }

    // The one going home carried to the return exit what its machines yielded less what the altered
    // character stole from it (the floor's machine oil each time: ten more a floor down), and its
    // profile banked that; the others never took a return exit.
    void ExpectBanked(const std::vector<Rider>& riders, const Rider& home) {
        const auto returns = Traced(home.lines, "world", "mp_return");
        ASSERT_EQ(returns.size(), 1u) << ReadText(home.game.out);
        EXPECT_EQ(returns[0]["floor"], home.homeAfter);
        const int carried = returns[0]["oil"].get<int>();
        int unbanked = 0;
        int floors = 0;
        for (const auto& line : home.lines) {
            const std::string category = line.value("cat", ""), event = line.value("event", "");
            if (category == "world" && event == "map") ++floors;
            if (category == "bus" && event == "OnOilAttack") unbanked -= 10 * floors;
            if (category == "world" && event == "yield") unbanked += line["oil"].get<int>();
        }
        EXPECT_GT(carried, 0);
        EXPECT_EQ(carried, unbanked);
        const Testing::RunResult dump =
            Testing::Execute("--dump-profile --profile-dir '" + (dir / home.name).string() + "'");
        ASSERT_EQ(dump.code, 0) << dump.out;
        EXPECT_EQ(nlohmann::json::parse(dump.out)["Oil"], carried);
        for (const Rider& rider : riders) {
            if (&rider == &home) continue;
            EXPECT_TRUE(Traced(rider.lines, "world", "mp_return").empty()) << rider.name;
        }
    }
};

}  // namespace

TEST_F(OnlineFloorsTest, ThreePlayersShareAFloorOneBanksAtTheReturnAndTheOthersTakeTheNextTogether) {
    std::vector<Rider> riders = {{"Ann", {1}, 0, {}, {}}, {"Ben", {2}, 1, {}, {}}, {"Cat", {3}, 0, {}, {}}};
    // On this seed the first floor's altered character starts far from the machines.
    Ride(riders, "23", true);
    ExpectSharedOut(riders, 0);

    // One floor for all three, then the next for the two who stayed, the same for both and built by
    // each. The new floor's map may repeat the first: every game runs on the one seed, so a peer that
    // takes over the floor from the one that went home draws the maps that one drew.
    const std::vector<std::string> maps = Maps(riders[0].lines);
    ASSERT_EQ(maps.size(), 2u);
    for (const Rider& rider : riders) {
        const std::vector<std::string> expected(maps.begin(), maps.begin() + (rider.homeAfter ? 1 : 2));
        EXPECT_EQ(Maps(rider.lines), expected) << rider.name;
    }
    ExpectBanked(riders, riders[1]);
}

// All three take the elevator together, share out the second floor too (RoomIndex 1 on each, the same
// map built by each), and one goes home from there and banks while the two others stay on. The
// second floor of this seed has Sam (who hits harder with every hit: a Razzy with her two hearts is
// downed by his second) roaming its middle, between the elevator, the switch and the machines, and
// players walking into him in the dark were downed one after another. So they play as cautious
// players do: they run while their stamina lasts, keep three metres clear of an altered character
// they see in the dark (stepping away from it on their way, waiting while it stands by their way,
// leaving the machine for it, and, waiting at the switch, stepping away only from one two metres
// off and going back to the switch once it has gone, so as to be at hand to turn the lights off as
// they come on), a downed one waits to be stood up before it tries again, and a teammate lying
// downed is revived before going on. The first player keeps the lights off four turns on each
// floor, so that the first floor's altered character never sees the others at work there; on the
// second the second player, its work done, keeps them off until the last machine is finished, as
// Sam walks by the last one at work.
// Other seeds were no kinder: of a hundred and fifty whose floors were looked at, the nine with the
// most room between the machines and the altered character (3, 5, 7, 73, 74, 91, 101, 103, 111) lost
// workers on the first or second floor when played without keeping clear.
TEST_F(OnlineFloorsTest, AllThreeTakeTheNextFloorTogetherThenOneBanksThereAndTheOthersGoOn) {
    // The second floor's machines shared out the other way round: the one the first player works,
    // last of all, stands where the altered character is seen about earlier.
    std::vector<Rider> riders = {{"Ann", {1, 3}, 0, {}, {}}, {"Ben", {2, 2}, 2, {}, {}}, {"Cat", {3, 1}, 0, {}, {}}};
    firstTurns = {4, 4};
    darkUntilDone = {false, true};
    Ride(riders, "23", false, 0);
    ExpectSharedOut(riders, 0);
    ExpectSharedOut(riders, 1);

    // The second floor is one for all three (RoomIndex 1 on each), the same map built by each; the
    // two others are still in the session there once the one going home has left.
    const std::vector<std::string> maps = Maps(riders[0].lines);
    ASSERT_EQ(maps.size(), 2u);
    for (const Rider& rider : riders) EXPECT_EQ(Maps(rider.lines), maps) << rider.name;
    ExpectBanked(riders, riders[1]);
}
