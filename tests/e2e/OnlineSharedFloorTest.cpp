// One floor shared by real games against one halvane-services daemon, played as players play it:
// the light switch used in one game puts the lights out in every game; each altered character is run
// by the game of the nearest standing player and chases that player; and a game killed outright
// leaves the altered characters it ran to one of the others, where they chase on.
//
// Each game's trace is read back on its own terms: "bound" lines say which session object each of
// its objects is, "spawned" and "authority" lines who held what when, the character trace where its
// own player stood, and the world trace whom and from where each altered character chased.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunSupport.h"

using Testing::JsonLines;
using Testing::ReadText;
using Testing::Traced;

namespace {

using nlohmann::json;

// A lead of this much marks one player as clearly the nearest: more than the margin by which a
// standing holder keeps an altered character against a slightly nearer player.
constexpr double CLEAR_LEAD = 2.0;  // metres

// One game's trace, read back.
struct GameTrace {
    std::vector<json> lines;
    int player = -1;
    std::map<int64_t, int64_t> sessionIdOf;     // this game's object id -> network id
    std::map<int64_t, std::string> templateOf;  // network id -> template
    std::map<int64_t, int64_t> spawnedWith;     // network id -> its authority when spawned

    explicit GameTrace(const std::string& out) : lines(JsonLines(out)) {
        for (const json& line : lines) {
            const std::string event = line.value("event", "");
            if (line.value("cat", "") != "net") continue;
            if (event == "joined") player = line.value("player", -1);
            if (event == "bound") sessionIdOf[line.value("object", int64_t{-1})] = line.value("id", int64_t{-1});
            if (event == "spawned") {
                templateOf[line.value("id", int64_t{-1})] = line.value("template", "");
                spawnedWith[line.value("id", int64_t{-1})] = line.value("authority", int64_t{-1});
            }
        }
    }

    std::vector<json> Lines(const std::string& category, const std::string& event) const {
        return Traced(lines, category, event);
    }
    // The network ids of the altered characters this game saw.
    std::vector<int64_t> Altereds() const {
        std::vector<int64_t> ids;
        for (const auto& [id, name] : templateOf) {
            if (name.starts_with("MpAltered")) ids.push_back(id);
        }
        return ids;
    }
    // Who held session object `id` at this game's time `time` (`before` it: not counting the
    // changes of that frame), as this game saw it.
    int64_t HolderAt(int64_t id, double time, bool before = false) const {
        auto spawned = spawnedWith.find(id);
        int64_t holder = spawned == spawnedWith.end() ? -1 : spawned->second;
        for (const json& line : Lines("net", "authority")) {
            const double at = line.value("time", 0.0);
            if (at > time || (before && at >= time)) break;
            if (line.value("id", int64_t{-1}) == id) holder = line.value("player", int64_t{-1});
        }
        return holder;
    }
    // The first player this game saw take session object `id` at or after its time `time`; -1 when
    // none did.
    int64_t TakerAfter(int64_t id, double time) const {
        for (const json& line : Lines("net", "authority")) {
            if (line.value("time", 0.0) >= time && line.value("id", int64_t{-1}) == id &&
                line.value("player", int64_t{-1}) >= 0) {
                return line.value("player", int64_t{-1});
            }
        }
        return -1;
    }
    // The player whose character this game's object `object` is (a character stays its player's).
    int64_t PlayerOfCharacter(int64_t object) const {
        auto id = sessionIdOf.find(object);
        if (id == sessionIdOf.end() || !templateOf.contains(id->second)) return -1;
        if (!templateOf.at(id->second).starts_with("MpCharacter")) return -1;
        return spawnedWith.at(id->second);
    }
    std::string Template(int64_t id) const {
        auto found = templateOf.find(id);
        return found == templateOf.end() ? "" : found->second;
    }
    int64_t SessionId(int64_t object) const {
        auto id = sessionIdOf.find(object);
        return id == sessionIdOf.end() ? -1 : id->second;
    }
    // A headless game's clock runs as fast as the machine lets it, so the games' clocks drift apart:
    // the seconds of real time since the last character's spawn, which every game of the ride saw at
    // about the same moment, at this game's time `time`. The traffic lines come once a real second.
    double CommonTime(double time) const {
        double meeting = 0;
        for (const json& line : Lines("net", "spawned")) {
            if (line.value("template", "").starts_with("MpCharacter")) meeting = line.value("time", 0.0);
        }
        return RealTime(time) - RealTime(meeting);
    }
    double RealTime(double time) const {
        std::vector<double> seconds;
        for (const json& line : Lines("net", "traffic")) seconds.push_back(line.value("time", 0.0));
        if (seconds.size() < 2) return time;
        size_t after = 1;
        while (after + 1 < seconds.size() && seconds[after] < time) ++after;
        const double span = seconds[after] - seconds[after - 1];
        return static_cast<double>(after - 1) + (span > 0 ? (time - seconds[after - 1]) / span : 0.0);
    }
    // The time its scenario step `step` ended.
    double StepEnd(int step) const {
        for (const json& line : lines) {
            if (!line.contains("cat") && line.value("step", -1) == step) return line.value("time", 0.0);
        }
        return std::numeric_limits<double>::max();
    }
    // Whether this game had seen any player downed by its time `time`.
    bool AnyoneDownedBy(double time) const {
        for (const json& line : Lines("net", "downed")) {
            if (line.value("time", 0.0) <= time && line.value("downed", false)) return true;
        }
        return false;
    }
    // Where its own player stood last (x, z).
    std::pair<double, double> LastPosition() const {
        const auto positions = Lines("character", "position");
        if (positions.empty()) return {std::nan(""), std::nan("")};
        return {positions.back().value("x", 0.0), positions.back().value("z", 0.0)};
    }
};

class OnlineSharedFloorTest : public Testing::DaemonFixture {
protected:
    // The ride to a floor shared by `players`, then the steps of the scenario file `after` (with
    // `$STAY` seconds where it waits).
    std::string Ride(const std::string& name, int players, const std::string& after, int stay = 0) {
        std::string steps = ReadText("tests/e2e/scenarios/" + after);
        steps = steps.substr(steps.find('[') + 1);
        steps = steps.substr(0, steps.rfind(']'));
        return ScenarioWith(
            "OnlineRide.json", name,
            {{"\\$PLAYERS", std::to_string(players)}, {"\\$AFTER", steps}, {"\\$STAY", std::to_string(stay)}});
    }
    // The steps of OnlineRide.json before its $AFTER.
    static constexpr int RIDE_STEPS = 9;
};

}  // namespace

TEST_F(OnlineSharedFloorTest, TheSwitchUsedInOneGameTurnsTheLightsOffInEveryGame) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    // Players whose battle pass has opened the light switch.
    for (const std::string name : {"Ann", "Ben", "Cat"}) PrepareProfileIn(dir / name, {{"Exp", "300"}});
    ::setenv("HALVANE_SEED", "1", 1);
    // Ben's game makes the floor, so the switch is his game's to run; Ann, who joins last, uses it.
    std::vector<Game> games;
    games.push_back(StartRider("Ben", url, Ride("Ben", 3, "OnlineSharedLightsSeen.json")));
    ASSERT_TRUE(Testing::WaitUntil([&] { return Printed(games[0], R"("event":"joined")"); }, std::chrono::seconds(120)))
        << ReadText(games[0].out);
    games.push_back(StartRider("Cat", url, Ride("Cat", 3, "OnlineSharedLightsSeen.json")));
    games.push_back(StartRider("Ann", url, Ride("Ann", 3, "OnlineSharedLightsOff.json")));
    ::unsetenv("HALVANE_SEED");
    for (const Game& game : games) EXPECT_EQ(Wait(game, std::chrono::seconds(300)), 0) << ReadText(game.out);
    ExpectPassed(games[0], RIDE_STEPS + 3);
    ExpectPassed(games[1], RIDE_STEPS + 3);
    ExpectPassed(games[2], RIDE_STEPS + 5);

    // One switch, used in Ann's game only and run in Ben's: in each game the lights went out once and
    // came back once, when Ben's game had counted the darkness down.
    std::set<int64_t> switches;
    for (size_t i = 0; i < games.size(); ++i) {
        const GameTrace trace(ReadText(games[i].out));
        SCOPED_TRACE(games[i].out.filename().string());
        const bool user = i == 2, holder = i == 0;
        EXPECT_EQ(trace.Lines("world", "lights_off").size(), user ? 1u : 0u) << "used by Ann alone";
        std::vector<bool> lights;
        for (const json& line : trace.Lines("net", "lights")) {
            lights.push_back(line.value("on", true));
            switches.insert(line.value("id", int64_t{-1}));
            EXPECT_EQ(trace.Template(line.value("id", int64_t{-1})), "MpSwitch");
            EXPECT_EQ(line.value("authority", !holder), holder) << line.dump();
        }
        EXPECT_EQ(lights, (std::vector<bool>{false, true}));
    }
    EXPECT_EQ(switches.size(), 1u);
}

TEST_F(OnlineSharedFloorTest, AlteredCharactersAreRunByAndChaseTheNearestStandingPlayer) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    ::setenv("HALVANE_SEED", "7", 1);
    // Ann stays by the elevator; Ben, who joins once her game has made the floor and its altered
    // character, walks off to a machine, where the altered character comes upon him first.
    const std::string channels = "net,world,character";
    std::vector<Game> games;
    games.push_back(StartRider("Ann", url, Ride("Ann", 2, "OnlineSharedStay.json", 50), channels));
    ASSERT_TRUE(Testing::WaitUntil([&] { return Printed(games[0], R"("event":"joined")"); }, std::chrono::seconds(120)))
        << ReadText(games[0].out);
    games.push_back(StartRider("Ben", url, Ride("Ben", 2, "OnlineSharedWalkAway.json", 40), channels));
    ::unsetenv("HALVANE_SEED");
    for (const Game& game : games) EXPECT_EQ(Wait(game, std::chrono::seconds(300)), 0) << ReadText(game.out);
    ExpectPassed(games[0], RIDE_STEPS + 1);
    ExpectPassed(games[1], RIDE_STEPS + 2);

    std::vector<GameTrace> traces;
    for (const Game& game : games) traces.emplace_back(ReadText(game.out));
    // On the games' common clock: when both players stood where they stay.
    double settled = 0;
    for (size_t i = 0; i < traces.size(); ++i) {
        const int lastMove = static_cast<int>(i == 0 ? RIDE_STEPS - 1 : RIDE_STEPS);
        settled = std::max(settled, traces[i].CommonTime(traces[i].StepEnd(lastMove)));
    }

    int judged = 0;
    for (size_t i = 0; i < traces.size(); ++i) {
        const GameTrace& trace = traces[i];
        SCOPED_TRACE(games[i].out.filename().string());
        ASSERT_EQ(trace.Altereds().size(), 1u) << "the first floor has one altered character";
        for (const json& chase : trace.Lines("world", "altered_chase")) {
            const double time = chase.value("time", 0.0);
            const int64_t altered = trace.SessionId(chase.value("altered", int64_t{-1}));
            // Only the game that holds an altered character runs it.
            EXPECT_EQ(trace.HolderAt(altered, time), trace.player) << chase.dump();
            // Judged while both stand, where they stay (a second's slack for the clocks and for the
            // position lines, which come once a second).
            if (trace.CommonTime(time) < settled + 1 || trace.AnyoneDownedBy(time)) continue;
            std::vector<std::pair<double, int64_t>> distances;
            for (const GameTrace& other : traces) {
                const auto [x, z] = other.LastPosition();
                distances.emplace_back(std::hypot(chase.value("from_x", 0.0) - x, chase.value("from_z", 0.0) - z),
                                       other.player);
            }
            std::sort(distances.begin(), distances.end());
            if (distances[1].first - distances[0].first < CLEAR_LEAD) continue;
            ++judged;
            EXPECT_EQ(trace.PlayerOfCharacter(chase.value("target", int64_t{-1})), distances[0].second)
                << "chases the nearest: " << chase.dump();
            EXPECT_EQ(trace.player, distances[0].second) << "run by the nearest player's game: " << chase.dump();
        }
        // Handed over when another became clearly nearer, not traded back and forth: taken once as Ben
        // walks off, and at most once more for each player this game saw downed or gone. The games
        // play at their own pace and leave the floor when their own runs end, so one may stay on
        // after the other has gone and take over all it held (the floor's objects as well): the
        // altered character's takes are counted against what caused them, never against the clock.
        const int64_t altered = trace.Altereds().front();
        size_t takes = 0;
        for (const json& line : trace.Lines("net", "authority")) {
            takes += line.value("id", int64_t{-1}) == altered && line.value("player", int64_t{-1}) >= 0;
        }
        size_t causes = 1 + trace.Lines("net", "player_left").size();
        for (const json& line : trace.Lines("net", "downed")) causes += line.value("downed", false);
        EXPECT_LE(takes, causes);
    }
    EXPECT_GE(judged, 3) << "the altered character chased a player who was clearly the nearest";
}

TEST_F(OnlineSharedFloorTest, AKilledGamesAlteredCharactersAreTakenOverAndChaseOn) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    ::setenv("HALVANE_SEED", "2", 1);
    // All three stay by the elevator, where the altered character comes for them; the game that
    // runs it is killed once it chases, and the two others play on.
    std::vector<Game> games;
    for (const std::string name : {"Ann", "Ben", "Cat"}) {
        games.push_back(StartRider(name, url, Ride(name, 3, "OnlineSharedSurvive.json", 25)));
    }
    ::unsetenv("HALVANE_SEED");
    // The game to kill: the one every game sees holding the altered character, once it chases there.
    size_t killed = games.size();
    ASSERT_TRUE(Testing::WaitUntil(
        [&] {
            // Every trace is read whole: not more often than the games need to move on.
            std::this_thread::sleep_for(std::chrono::milliseconds(450));
            std::vector<GameTrace> now;
            for (const Game& game : games) now.emplace_back(ReadText(game.out));
            if (now[0].Altereds().empty()) return false;
            const int64_t altered = now[0].Altereds().front();
            const double end = std::numeric_limits<double>::max();
            for (size_t i = 0; i < now.size(); ++i) {
                if (now[i].HolderAt(altered, end) != now[0].HolderAt(altered, end)) return false;
                if (now[i].player == now[0].HolderAt(altered, end) && !now[i].Lines("world", "altered_chase").empty())
                    killed = i;
            }
            return killed < games.size();
        },
        std::chrono::seconds(240)))
        << "no altered character chased anyone";
    ::kill(games[killed].pid, SIGKILL);
    ::waitpid(games[killed].pid, nullptr, 0);
    const GameTrace victim(ReadText(games[killed].out));
    ASSERT_GE(victim.player, 0);

    std::vector<GameTrace> survivors;
    std::vector<size_t> survivorGames;
    for (size_t i = 0; i < games.size(); ++i) {
        if (i == killed) continue;
        EXPECT_EQ(Wait(games[i], std::chrono::seconds(300)), 0) << ReadText(games[i].out);
        ExpectPassed(games[i], RIDE_STEPS + 2);
        survivors.emplace_back(ReadText(games[i].out));
        survivorGames.push_back(i);
    }
    // What the killed game held when the others learnt it had gone.
    std::vector<double> leftAt;
    for (const GameTrace& survivor : survivors) {
        double at = std::numeric_limits<double>::max();
        for (const json& line : survivor.Lines("net", "player_left")) {
            if (line.value("player", -1) == victim.player) at = std::min(at, line.value("time", 0.0));
        }
        ASSERT_NE(at, std::numeric_limits<double>::max()) << "the others learn that the killed game left";
        leftAt.push_back(at);
    }
    std::vector<int64_t> held;
    for (int64_t altered : survivors[0].Altereds()) {
        if (survivors[0].HolderAt(altered, leftAt[0], true) == victim.player) held.push_back(altered);
    }
    ASSERT_FALSE(held.empty()) << "the killed game (player " << victim.player << ") ran an altered character\n"
                               << ReadText(games[survivorGames[0]].out);

    for (int64_t altered : held) {
        SCOPED_TRACE("altered character " + std::to_string(altered));
        // Both survivors agree who took it over: one of them. Who held it when the runs ended says
        // nothing of that: each survivor leaves the floor when its own run ends, at its own pace, and
        // the one that stays on takes over what the other held.
        const int64_t holder = survivors[0].TakerAfter(altered, leftAt[0]);
        EXPECT_EQ(survivors[1].TakerAfter(altered, leftAt[1]), holder);
        auto taker = std::find_if(survivors.begin(), survivors.end(),
                                  [&](const GameTrace& survivor) { return survivor.player == holder; });
        ASSERT_NE(taker, survivors.end()) << "taken over by a survivor, not left with " << holder;
        const double leftThere = leftAt[taker - survivors.begin()];
        // The taker's trace shows it taking the character after the killed game left...
        bool taken = false;
        for (const json& line : taker->Lines("net", "authority")) {
            taken = taken || (line.value("time", 0.0) >= leftThere && line.value("id", int64_t{-1}) == altered &&
                              line.value("player", int64_t{-1}) == taker->player);
        }
        EXPECT_TRUE(taken) << ReadText(games[survivorGames[taker - survivors.begin()]].out);
        // ...and the character chasing on there.
        int chases = 0;
        for (const json& chase : taker->Lines("world", "altered_chase")) {
            chases += chase.value("time", 0.0) > leftThere &&
                      taker->SessionId(chase.value("altered", int64_t{-1})) == altered;
        }
        EXPECT_GT(chases, 0) << ReadText(games[survivorGames[taker - survivors.begin()]].out);
    }
}
