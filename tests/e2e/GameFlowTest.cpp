// The game started headless as a player would start it: its first states and screens, the saved
// variant across runs, the profile dump, and a walk through the menu, the shop and the lobby.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "RunSupport.h"

using Testing::Execute;
using Testing::JsonLines;
using Testing::RunResult;

namespace {

class GameFlowTest : public Testing::RunFixture {};

// The traced lines of one category.
std::vector<nlohmann::json> Category(const std::vector<nlohmann::json>& lines, const std::string& category) {
    std::vector<nlohmann::json> picked;
    for (const auto& line : lines) {
        if (line.value("cat", "") == category) picked.push_back(line);
    }
    return picked;
}

}  // namespace

TEST_F(GameFlowTest, FirstStartShowsLoadingThenTheMenuAndLogsTheVariantAndTheFrameRate) {
    RunResult run = Execute("--headless --frames 320 --trace state,analytics,screen " + Profile());
    ASSERT_EQ(run.code, 0);
    auto lines = JsonLines(run.out);
    auto states = Category(lines, "state");
    ASSERT_EQ(states.size(), 2u) << run.out;
    // The boot scene hands over at the end of frame 2; the main scene's first frame is frame 3.
    EXPECT_EQ(states[0]["to"], "Loading");
    EXPECT_EQ(states[0]["frame"], 3);
    EXPECT_EQ(states[1]["from"], "Loading");
    EXPECT_EQ(states[1]["to"], "Menu");
    EXPECT_EQ(states[1]["frame"], 5);
    auto screens = Category(lines, "screen");
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back()["event"], "show");
    EXPECT_EQ(screens.back()["screen"], "Menu");

    auto analytics = Category(lines, "analytics");
    // As the funnel has them; each is traced again as "sent" once the services take it.
    std::erase_if(analytics, [](const nlohmann::json& line) { return line["event"] == "sent"; });
    ASSERT_EQ(analytics.size(), 2u) << run.out;
    EXPECT_EQ(analytics[0]["event"], "config_var");
    int var = analytics[0]["value"];
    EXPECT_TRUE(var == 43 || var == 44) << var;
    EXPECT_EQ(analytics[1]["event"], "fps");
    EXPECT_NEAR(analytics[1]["time"].get<double>(), 5.0 + 2.0 / 60, 0.02);

    RunResult second = Execute("--headless --frames 10 --trace analytics " + Profile());
    ASSERT_EQ(second.code, 0);
    auto again = Category(JsonLines(second.out), "analytics");
    std::erase_if(again, [](const nlohmann::json& line) { return line["event"] == "sent"; });
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["value"], var) << "a second start keeps the variant";

    RunResult dump = Execute("--dump-profile " + Profile());
    ASSERT_EQ(dump.code, 0);
    nlohmann::json profile = nlohmann::json::parse(dump.out);
    EXPECT_EQ(profile["Var"], var);
}

TEST_F(GameFlowTest, UnreadableProfileIsNotDumped) {
    ASSERT_EQ(Execute("--headless --frames 5 " + Profile()).code, 0);
    // An entry the game cannot read as its type, written behind the game's back.
    std::string db = (dir / "profile" / "profile.db").string();
    std::string python = "python3 -c \"import sqlite3; c = sqlite3.connect('" + db +
                         "'); c.execute(\\\"replace into preferences values ('Oil', 'plenty')\\\"); c.commit()\"";
    ASSERT_EQ(std::system(python.c_str()), 0);
    RunResult run = Execute("--dump-profile " + Profile());
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "") << "nothing printed as if it were the profile";
}

TEST_F(GameFlowTest, ScenarioWalksMenuStoreLobbyAndPass) {
    const std::string errors = (dir / "errors.txt").string();
    RunResult run = Execute(
        "--headless --trace screen --scenario tests/e2e/scenarios/MenuStoreLobbyPass.json " + Profile(), errors);
    auto all = JsonLines(run.out);
    auto steps = Category(all, "");
    for (const auto& line : steps) EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
    EXPECT_EQ(steps.size(), 11u);
    EXPECT_EQ(run.code, 0) << Testing::ReadText(errors);
    // The store's Back leads back to the menu it was opened from.
    auto shows = Category(all, "screen");
    std::erase_if(shows, [](const nlohmann::json& line) { return line["event"] != "show"; });
    std::vector<std::string> screens;
    for (const auto& line : shows) screens.push_back(line["screen"]);
    ASSERT_GE(screens.size(), 4u) << run.out;
    EXPECT_EQ(std::vector<std::string>(screens.begin(), screens.begin() + 4),
              (std::vector<std::string>{"Loading", "Menu", "Store", "Menu"}));
}

TEST_F(GameFlowTest, FailedExpectationSaysWhatWasThere) {
    std::ofstream(dir / "s.json") << R"([{"expect": {"state": "Menu"}, "within": 1},
        {"expect": {"state": "Store", "screen": "Store"}}, {"tap": "Nowhere"}])";
    RunResult run = Execute("--headless --scenario " + (dir / "s.json").string() + " " + Profile());
    EXPECT_EQ(run.code, 1);
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_TRUE(lines[0]["ok"].get<bool>());
    EXPECT_EQ(lines[1]["error"], "state is Menu, not Store; screen is Menu, not Store");
    EXPECT_EQ(lines[2]["error"],
              "no visible element 'Nowhere' on the Menu screen (visible: Menu, Safe, Wallet, Oil, OilCount, Mind, "
              "MindCount, Stars, StarsCount, Coins, CoinsCount, PlusButton, CharacterName, Prev, Next, Stats, RunStat, "
              "TechStat, HeartsStat, Skins, Go)");
}
