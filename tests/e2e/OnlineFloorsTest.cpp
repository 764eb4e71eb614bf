// An online ride's floor end to end with real processes: three games against one halvane-services
// daemon meet in a public ride and share out the first floor's machines, each working one with its
// skill checks played, and every game sees every machine finished, its own and the others'; then one
// takes the return exit home and banks the oil it carried, while the two others play on and take the
// elevator to the next floor together, both building the same new one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
        int pick;       // the machine it works, counted across the floor
        bool goesHome;  // takes the return exit once the floor is finished
        Game game;
        std::vector<nlohmann::json> lines;
    };

    // Each player owns Razzy, who is quick at machines.
    void Prepare(const Rider& rider) {
        // The light switch comes with the battle pass's second level.
        PrepareProfileIn(dir / rider.name, {{"CharactersUnlocked", R"('{"Razzy": true}')"}, {"Exp", "100"}});
    }

    // The shared ride with this player's part in it. The first keeps the lights off while the others
    // set out (the altered character sees five metres in the light, one in the dark) and the second
    // turns them off again once its work is done; whoever is seen at work runs to the switch, turns
    // the lights off and goes back. Then one goes home, the exit reason screen and the statistics;
    // once it has left, the others take the next floor between them.
    std::string Scenario(const Rider& rider) {
        const std::string first = R"({"walk_to": "Switch", "within": 60},
  {"interact": true},
  {"expect": {"field": "IsLightOn", "equals": true}, "within": 30},
  {"interact": true},)";
        const std::string after = R"({"walk_to": "Switch", "within": 60},
  {"expect": {"field": "IsLightOn", "equals": true}, "within": 30},
  {"interact": true},)";
        const std::string home = R"({"walk_to": "MpReturnTrigger", "within": 60},
  {"expect": {"state": "MpExitReason", "screen": "MpExitReason", "label": "Label", "text": "You succeed"},
   "within": 30},
  {"expect": {"state": "Stats", "screen": "Stats"}, "within": 30})";
        const std::string on = R"({"expect": {"players": 2, "characters": 2}, "within": 120},
  {"walk_to": "MpNextLevelTrigger", "within": 60},
  {"expect": {"field": "RoomIndex", "equals": 1}, "within": 60},
  {"expect": {"field": "FinishedMachines", "equals": 0}, "within": 30},
  {"expect": {"state": "Play", "screen": "Play"}},
  {"wait": 2})";
        return ScenarioWith("OnlineFloors.json", rider.name,
                            {{"\\$PICK", std::to_string(rider.pick)},
                             {"\\$LIGHTS_FIRST", rider.pick == 1 ? first : ""},
                             {"\\$LIGHTS_AFTER", rider.pick == 2 ? after : ""},
                             {"\\$END", rider.goesHome ? home : on}});
    }

    // Steps of the shared ride, and those each part adds.
    static int Steps(const Rider& rider) {
        return 13 + (rider.pick == 1 ? 4 : 0) + (rider.pick == 2 ? 3 : 0) + (rider.goesHome ? 3 : 6);
    }

    // The machine this game's player worked: the network id its retry's work named.
    static std::string Worked(const std::vector<nlohmann::json>& lines) {
        for (const auto& line : lines) {
            if (line.value("kind", "") == "retry" && line.value("ok", false)) return line["details"].value("id", "");
        }
        return "";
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
};

}  // namespace

TEST_F(OnlineFloorsTest, ThreePlayersShareAFloorOneBanksAtTheReturnAndTheOthersTakeTheNextTogether) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    std::vector<Rider> riders = {{"Ann", 1, false, {}, {}}, {"Ben", 2, true, {}, {}}, {"Cat", 3, false, {}, {}}};
    for (const Rider& rider : riders) Prepare(rider);
    // On this seed the first floor's altered character starts far from the machines.
    ::setenv("HALVANE_SEED", "23", 1);
    for (Rider& rider : riders) {
        rider.game = StartGame(rider.name, {"--services", url, "--scenario", Scenario(rider)}, "net,world,bus");
    }
    ::unsetenv("HALVANE_SEED");
    for (Rider& rider : riders) {
        EXPECT_EQ(Wait(rider.game, std::chrono::seconds(600)), 0) << ReadText(rider.game.out);
        rider.lines = JsonLines(ReadText(rider.game.out));
    }
    for (const Rider& rider : riders) ExpectPassed(rider.game, Steps(rider));

    // Each worked a machine of its own, and every game saw every one of them finished: the one its
    // player worked and those the others did.
    std::set<std::string> worked;
    for (const Rider& rider : riders) worked.insert(Worked(rider.lines));
    worked.erase("");
    EXPECT_EQ(worked.size(), 3u) << "three machines, one each";
    for (const Rider& rider : riders) {
        const std::set<std::string> finished = Finished(rider.lines);
        for (const std::string& id : worked) EXPECT_TRUE(finished.contains(id)) << rider.name << " machine " << id;
    }

    // One floor for all three, then the next for the two who stayed, the same for both and built by
    // each. The new floor's map may repeat the first: every game runs on the one seed, so a peer that
    // takes over the floor from the one that went home draws the maps that one drew.
    const std::vector<std::string> maps = Maps(riders[0].lines);
    ASSERT_EQ(maps.size(), 2u);
    for (const Rider& rider : riders) {
        const std::vector<std::string> expected(maps.begin(), maps.begin() + (rider.goesHome ? 1 : 2));
        EXPECT_EQ(Maps(rider.lines), expected) << rider.name;
    }

    // The oil Ben carried to the return exit is what his machine yielded less what the altered
    // character stole from him (the floor's machine oil each time), and it is what his profile banked.
    const Rider& home = riders[1];
    const auto returns = Traced(home.lines, "world", "mp_return");
    ASSERT_EQ(returns.size(), 1u) << ReadText(home.game.out);
    const int carried = returns[0]["oil"].get<int>();
    int unbanked = 0;
    for (const auto& line : home.lines) {
        const std::string category = line.value("cat", ""), event = line.value("event", "");
        if (category == "bus" && event == "OnOilAttack") unbanked -= 10;
        if (category == "world" && event == "yield") unbanked += line["oil"].get<int>();
    }
    EXPECT_GT(carried, 0);
    EXPECT_EQ(carried, unbanked);
    const Testing::RunResult dump =
        Testing::Execute("--dump-profile --profile-dir '" + (dir / home.name).string() + "'");
    ASSERT_EQ(dump.code, 0) << dump.out;
    EXPECT_EQ(nlohmann::json::parse(dump.out)["Oil"], carried);
    for (const Rider& rider : riders) {
        if (!rider.goesHome) {
            EXPECT_TRUE(Traced(rider.lines, "world", "mp_return").empty()) << rider.name << " stayed";
        }
    }
}
