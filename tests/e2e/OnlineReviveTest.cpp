// An online ride's revive and its end when everyone is down, with real processes against one
// halvane-services daemon: one player walks into an altered character's way until it is downed, the
// other walks over to it and revives it with the in-run Interact button; then both are caught, and
// each game shows that the ride failed, goes back to the main scene and banks the ride's oil. Alone in
// a session, a player's fall ends the ride in the same way; of three, the ride goes on while one
// stands.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::JsonLines;
using Testing::ReadText;
using Testing::Traced;

namespace {

constexpr int OIL_BEFORE = 7;

class OnlineReviveTest : public Testing::DaemonFixture {
protected:
    // A rider whose scenario waits for `players` in the session before it plays on.
    Game StartRider(const std::string& name, const std::string& url, const std::string& file, int players = 2) {
        PrepareProfile({{"Oil", std::to_string(OIL_BEFORE)}}, dir / name);
        const std::string scenario = ScenarioWith(file, name, {{"\\$PLAYERS", std::to_string(players)}});
        return StartGame(name, {"--services", url, "--scenario", scenario}, "net,character,state,run,log");
    }

    static std::vector<nlohmann::json> Lines(const Game& game) { return JsonLines(ReadText(game.out)); }

    // The player this game plays: the one whose fall it traced with the hearts, which only the
    // character's own peer knows.
    static int OwnPlayer(const Game& game) {
        for (const auto& line : Traced(Lines(game), "net", "downed")) {
            if (line.contains("hearts")) return line.value("player", -1);
        }
        return -1;
    }

    // Each fall (true) and rise (false) of `player`'s character as `game` saw it, with the frame.
    static std::vector<std::pair<bool, int>> Falls(const Game& game, int player) {
        std::vector<std::pair<bool, int>> falls;
        for (const auto& line : Traced(Lines(game), "net", "downed")) {
            if (line.value("player", -2) == player)
                falls.emplace_back(line.value("downed", false), line.value("frame", 0));
        }
        return falls;
    }

    // The frame of the session's end in `game`, or -1.
    static int ExitFrame(const Game& game) {
        const auto exits = Traced(Lines(game), "net", "session_exit");
        return exits.empty() ? -1 : exits.front().value("frame", -1);
    }

    // Whether `player`'s character lay downed when `game` last saw it.
    static bool LiesDowned(const Game& game, int player) {
        const auto falls = Falls(game, player);
        return !falls.empty() && falls.back().first;
    }

    // The states the game went through, in order.
    static std::vector<std::string> States(const Game& game) {
        std::vector<std::string> states;
        for (const auto& line : Traced(Lines(game), "state", "transition")) states.push_back(line.value("to", ""));
        return states;
    }

    static int SavedOil(const Game& game) {
        const std::filesystem::path folder = game.out.parent_path() / game.out.stem();
        const Testing::RunResult dump = Testing::Execute("--dump-profile --profile-dir " + folder.string());
        const auto saved = nlohmann::json::parse(dump.out, nullptr, false);
        return saved.is_object() ? saved.value("Oil", -1) : -1;
    }

    // The session ended as failed: the exit reason shown in the main scene, then the statistics, and
    // the ride's unbanked oil banked (the last amount the run traced as unbanked) on top of the oil
    // the profile held, with nothing logged as an error.
    void ExpectFailedAndBanked(const Game& game) {
        const auto lines = Lines(game);
        const auto exits = Traced(lines, "net", "session_exit");
        ASSERT_EQ(exits.size(), 1u) << ReadText(game.out);
        EXPECT_EQ(exits[0].value("exit_reason", ""), "Fail");
        const std::vector<std::string> states = States(game);
        ASSERT_GE(states.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(states.end() - 3, states.end()),
                  (std::vector<std::string>{"Loading", "MpExitReason", "Stats"}));
        int unbanked = 0;
        for (const auto& line : lines) {
            if (line.value("cat", "") == "run" && line.contains("unbanked")) unbanked = line.value("unbanked", 0);
        }
        const auto banks = Traced(lines, "run", "oil_bank");
        ASSERT_EQ(banks.size(), 1u) << ReadText(game.out);
        EXPECT_EQ(banks[0].value("factor", 0), 1);
        EXPECT_EQ(banks[0].value("amount", -1), unbanked);
        EXPECT_TRUE(Traced(lines, "run", "oil_lose").empty());
        EXPECT_EQ(SavedOil(game), OIL_BEFORE + unbanked);
        EXPECT_TRUE(Traced(lines, "log", "error").empty()) << ReadText(game.out);
    }
};

}  // namespace

TEST_F(OnlineReviveTest, ADownedPlayerIsRevivedAndTheRideFailsWhenAllAreDown) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    ::setenv("HALVANE_SEED", "1", 1);
    const Game downed = StartRider("Ann", url, "OnlineReviveDowned.json");
    const Game rescuer = StartRider("Ben", url, "OnlineReviveRescuer.json");
    ::unsetenv("HALVANE_SEED");
    for (const Game* game : {&downed, &rescuer}) {
        EXPECT_EQ(Wait(*game, std::chrono::seconds(600)), 0) << ReadText(game->out);
    }
    ExpectPassed(downed, 16);
    ExpectPassed(rescuer, 16);

    // The revive: the downed player stands again with one heart, and the rescuer's game sees that
    // teammate rise while its own character still stands.
    const int ann = OwnPlayer(downed);
    const int ben = OwnPlayer(rescuer);
    ASSERT_GE(ann, 0) << ReadText(downed.out);
    ASSERT_GE(ben, 0) << ReadText(rescuer.out);
    ASSERT_NE(ann, ben);
    std::vector<nlohmann::json> own;
    for (const auto& line : Traced(Lines(downed), "net", "downed")) {
        if (line.value("player", -1) == ann) own.push_back(line);
    }
    ASSERT_GE(own.size(), 2u) << ReadText(downed.out);
    EXPECT_TRUE(own[0].value("downed", false));
    EXPECT_LE(own[0].value("hearts", 1), 0);
    EXPECT_FALSE(own[1].value("downed", true));
    EXPECT_EQ(own[1].value("hearts", 0), 1) << "a revive leaves one heart";
    const auto annSeenByBen = Falls(rescuer, ann);
    ASSERT_GE(annSeenByBen.size(), 2u) << ReadText(rescuer.out);
    EXPECT_TRUE(annSeenByBen[0].first);
    EXPECT_FALSE(annSeenByBen[1].first);
    const auto benOwn = Falls(rescuer, ben);
    ASSERT_FALSE(benOwn.empty());
    EXPECT_GT(benOwn[0].second, annSeenByBen[1].second) << "the rescuer stood while reviving";
    EXPECT_EQ(ReadText(downed.out).find("was refused"), std::string::npos) << "the rescuer's revive was honoured";

    // All down: both characters lie downed in each game, which leaves the session as failed.
    for (const Game* game : {&downed, &rescuer}) {
        SCOPED_TRACE(game->out.string());
        EXPECT_TRUE(LiesDowned(*game, ann));
        EXPECT_TRUE(LiesDowned(*game, ben));
        ExpectFailedAndBanked(*game);
    }
}

// Alone in a session, the player's fall ends the ride at once, as failed.
TEST_F(OnlineReviveTest, ALonePlayerDownedEndsTheRideAsFailed) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    ::setenv("HALVANE_SEED", "1", 1);
    const Game alone = StartRider("Cat", url, "OnlineReviveAlone.json");
    ::unsetenv("HALVANE_SEED");
    EXPECT_EQ(Wait(alone, std::chrono::seconds(300)), 0) << ReadText(alone.out);
    ExpectPassed(alone, 14);
    const int cat = OwnPlayer(alone);
    ASSERT_GE(cat, 0) << ReadText(alone.out);
    EXPECT_EQ(Falls(alone, cat).size(), 1u);
    ExpectFailedAndBanked(alone);
}

// Of three, the ride goes on while two lie downed and one stands; the last one's fall ends it for all.
TEST_F(OnlineReviveTest, OfThreeTheRideGoesOnWhileOneStandsAndFailsAtTheLastFall) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    ::setenv("HALVANE_SEED", "1", 1);
    const std::vector<Game> games = {StartRider("Ann", url, "OnlineReviveDowned.json", 3),
                                     StartRider("Ben", url, "OnlineReviveRescuer.json", 3),
                                     StartRider("Cat", url, "OnlineReviveLast.json", 3)};
    ::unsetenv("HALVANE_SEED");
    for (const Game& game : games) EXPECT_EQ(Wait(game, std::chrono::seconds(600)), 0) << ReadText(game.out);
    ExpectPassed(games[0], 16);
    ExpectPassed(games[1], 16);
    ExpectPassed(games[2], 14);

    const int ann = OwnPlayer(games[0]);
    const int ben = OwnPlayer(games[1]);
    const int cat = OwnPlayer(games[2]);
    ASSERT_TRUE(ann >= 0 && ben >= 0 && cat >= 0);
    for (const Game& game : games) {
        SCOPED_TRACE(game.out.string());
        // The last one standing fell after the other two lay downed, and only then did the ride end.
        const auto last = Falls(game, cat);
        ASSERT_EQ(last.size(), 1u);
        for (int other : {ann, ben}) {
            ASSERT_TRUE(LiesDowned(game, other));
            EXPECT_LT(Falls(game, other).back().second, last[0].second);
        }
        EXPECT_GE(ExitFrame(game), last[0].second);
        ExpectFailedAndBanked(game);
    }
}
