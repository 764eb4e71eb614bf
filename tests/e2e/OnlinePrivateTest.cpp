// A private online ride end to end with real processes against one halvane-services daemon: the
// creator pays a coin for the key the game shows it, two friends type that key into the join field
// and share the creator's floor; a fourth with the same key is turned away as the session is full and
// a fifth with a mistyped key finds no session; neither is left on the loading screen, each sees why
// and goes on to the main scene's statistics with the online flags cleared.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::Execute;
using Testing::JsonLines;
using Testing::ReadText;
using Testing::RunResult;
using Testing::Traced;

namespace {

// The shared floor's players wait here until the test has sent the late ones away.
constexpr const char* IN_SESSION = R"({"expect": {"state": "Play", "screen": "Play"}, "within": 120},
  {"expect": {"players": 3, "characters": 3}, "within": 240},
  {"wait": 3600})";

class OnlinePrivateTest : public Testing::DaemonFixture {
protected:
    // A joiner that types `key` into the join field, then plays `after`.
    Game StartJoiner(const std::string& name, const std::string& url, const std::string& key,
                     const std::string& after) {
        return StartRider(name, url,
                          ScenarioWith("OnlinePrivateJoin.json", name, {{"\\$KEY", key}, {"\\$AFTER", after}}));
    }
    static bool Reached(const Game& game, int step) { return !Passed(game, step).is_null(); }
    // Stopped as a player closes the game: every step passed but the last wait, cut short.
    static void ExpectStoppedInTheLastWait(const Game& game, int steps) {
        EXPECT_EQ(Testing::StopProcess(game.pid, std::chrono::seconds(60)), 1) << ReadText(game.out);
        int done = 0;
        for (const auto& line : JsonLines(ReadText(game.out))) {
            if (line.contains("cat")) continue;
            ++done;
            if (line.value("step", -1) == steps - 1) {
                EXPECT_EQ(line.value("kind", ""), "wait") << line.dump();
                EXPECT_NE(line.value("error", "").find("stopped by a signal"), std::string::npos) << line.dump();
            } else {
                EXPECT_TRUE(line.value("ok", false)) << line.dump();
            }
        }
        EXPECT_EQ(done, steps) << ReadText(game.out);
    }
    static std::string Session(const Game& game) {
        const auto joined = Traced(JsonLines(ReadText(game.out)), "net", "joined");
        return joined.empty() ? std::string() : joined.front().value("session", "");
    }
    static std::string ShutdownReason(const Game& game) {
        const auto exits = Traced(JsonLines(ReadText(game.out)), "net", "session_exit");
        return exits.empty() ? std::string() : exits.front().value("reason", "");
    }
};

}  // namespace

TEST_F(OnlinePrivateTest, AKeyForACoinSeatsTwoFriendsAndTurnsTheFullAndTheMistypedAway) {
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    PrepareProfile({{"Coins", "2"}});
    std::filesystem::rename(dir / "profile", dir / "Ann");
    ::setenv("HALVANE_SEED", "4", 1);

    const Game creator = StartRider(
        "Ann", url, ScenarioWith("OnlinePrivateCreate.json", "Ann", {{"\\$COINS", "2"}, {"\\$AFTER", IN_SESSION}}));
    // What the key screen shows, as the player would read it out to friends.
    ASSERT_TRUE(Testing::WaitUntil([&] { return Reached(creator, 9); }, std::chrono::seconds(180)))
        << ReadText(creator.out);
    const std::string key = Passed(creator, 9)["details"].value("text", "");
    ASSERT_TRUE(std::regex_match(key, std::regex("[a-z]+-[0-9A-F]{8}-[0-8]{3}"))) << key;
    // The session exists once its creator stands on the floor; a join before that would find none.
    ASSERT_TRUE(Testing::WaitUntil([&] { return Reached(creator, 11); }, std::chrono::seconds(180)))
        << ReadText(creator.out);

    const std::vector<Game> friends = {StartJoiner("Ben", url, key, IN_SESSION),
                                       StartJoiner("Cat", url, key, IN_SESSION)};
    ASSERT_TRUE(
        Testing::WaitUntil([&] { return Reached(creator, 12) && Reached(friends[0], 10) && Reached(friends[1], 10); },
                           std::chrono::seconds(300)))
        << ReadText(creator.out) << ReadText(friends[0].out) << ReadText(friends[1].out);

    // No digit of a key is ever 9: the last one changed to it names no session.
    const std::string mistyped = key.substr(0, key.size() - 1) + "9";
    const std::string turnedAway = R"({"expect": {"state": "MpExitReason", "screen": "MpExitReason"}, "within": 120},
  {"expect": {"label": "Label", "text": "$REASON"}},
  {"expect": {"state": "Stats", "screen": "Stats"}, "within": 10},
  {"expect": {"field": "IsMultiplayer", "equals": false}},
  {"expect": {"field": "IsJoiningSession", "equals": false}})";
    const Game full =
        StartJoiner("Dan", url, key, std::regex_replace(turnedAway, std::regex("\\$REASON"), "Game is full"));
    const Game lost =
        StartJoiner("Eve", url, mistyped, std::regex_replace(turnedAway, std::regex("\\$REASON"), "Game not found"));
    ::unsetenv("HALVANE_SEED");
    for (const Game* game : {&full, &lost}) {
        EXPECT_EQ(Wait(*game, std::chrono::seconds(300)), 0) << ReadText(game->out);
        ExpectPassed(*game, 14);
    }
    EXPECT_EQ(ShutdownReason(full), "GameIsFull") << ReadText(full.out);
    EXPECT_EQ(ShutdownReason(lost), "GameNotFound") << ReadText(lost.out);

    // The three played on together until they closed the game.
    ExpectStoppedInTheLastWait(creator, 14);
    for (const Game& game : friends) ExpectStoppedInTheLastWait(game, 12);
    EXPECT_EQ(Session(creator), key);
    for (const Game& game : friends) {
        EXPECT_EQ(Session(game), key) << ReadText(game.out);
        EXPECT_EQ(Map(game), std::make_pair(Map(creator).first, std::string("construct"))) << ReadText(game.out);
    }
    EXPECT_EQ(Map(creator).second, "generate");
    for (const Game* game : {&creator, &friends[0], &friends[1]}) {
        EXPECT_EQ(CharactersSeen(*game), (std::set<int>{0, 1, 2})) << ReadText(game->out);
    }

    for (const Game* game : {&creator, &friends[0], &friends[1], &full, &lost}) {
        EXPECT_EQ(ReadText(game->out).find("[error]"), std::string::npos) << ReadText(game->out);
    }

    const RunResult dump = Execute("--dump-profile --profile-dir " + (dir / "Ann").string());
    const auto saved = nlohmann::json::parse(dump.out, nullptr, false);
    EXPECT_EQ(saved["Coins"], 1) << "the key cost one coin";
}
