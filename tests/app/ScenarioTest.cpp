// Scenario files: checked whole before running, and each step's timing against the frames.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Scenario.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

using App::Scenario;
using Engine::Input;
using Engine::KeyCode;

namespace {

class ScenarioTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Install();
        scenario.SetOutput([this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
    }
    // Runs frames of 0.1 s, as the app does: steps first, then the frame.
    int RunToEnd(int limit = 1000) {
        int frames = 0;
        while (scenario.Advance() && frames < limit) {
            Step(1, 0.1);
            ++frames;
        }
        return frames;
    }
    Scenario scenario;
    std::vector<nlohmann::json> lines;
};

}  // namespace

TEST_F(ScenarioTest, MalformedFilesAreRejectedNamingTheStep) {
    struct Case {
        const char* text;
        const char* mustMention;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"{\"wait\": 1}", "array"},
        {"[{\"wait\": 1}, 3]", "step 1"},
        {"[{\"wait\": \"soon\"}]", "step 0"},
        {"[{\"wait\": -1}]", "negative"},
        {"[{\"jump\": true}]", "no known step kind"},
        {"[{\"wait\": 1, \"frames\": 2}]", "two step kinds"},
        {"[{\"key\": \"W\"}]", "'down'"},
        {"[{\"key\": \"Ctrl\", \"down\": true}]", "unknown key"},
        {"[{\"hold\": \"W\"}]", "'seconds'"},
        {"[{\"touch\": {\"id\": 0, \"x\": 1, \"y\": 2, \"phase\": \"tap\"}}]", "phase"},
        {"[{\"touch\": {\"x\": 1, \"y\": 2, \"phase\": \"down\"}}]", "'id'"},
        {"[{\"pointer\": {\"x\": 1, \"y\": 2}}]", "pressed"},
        {"[{\"frames\": 1.5}]", "whole number"},
    };
    for (const auto& c : cases) {
        std::string error = scenario.LoadText(c.text, "test.json");
        EXPECT_NE(error.find(c.mustMention), std::string::npos) << c.text << " -> " << error;
    }
}

TEST_F(ScenarioTest, WaitsHoldTheFollowingStepsAndEachStepReportsOnce) {
    ASSERT_EQ(scenario.LoadText(R"([{"wait": 0.3}, {"frames": 2}, {"key": "W", "down": true}])", "t"), "");
    int frames = RunToEnd();
    EXPECT_EQ(frames, 5);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "wait");
    EXPECT_EQ(lines[0]["frame"], 3);
    EXPECT_EQ(lines[1]["frame"], 5);
    for (auto& l : lines) EXPECT_TRUE(l["ok"].get<bool>());
    Step(1, 0.1);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
}

TEST_F(ScenarioTest, HoldPressesForTheGivenTimeThenReleases) {
    ASSERT_EQ(scenario.LoadText(R"([{"hold": "D", "seconds": 0.2}])", "t"), "");
    scenario.Advance();
    Step(1, 0.1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    scenario.Advance();
    Step(1, 0.1);
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    scenario.Advance();
    Step(1, 0.1);
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
}

TEST_F(ScenarioTest, TouchesReachFingerListenersInOrder) {
    std::vector<std::string> seen;
    Input::AddFingerDown([&](const Engine::Finger& f) { seen.push_back("down " + std::to_string(f.id)); });
    Input::AddFingerMove([&](const Engine::Finger& f) { seen.push_back("move " + std::to_string(static_cast<int>(f.position.x))); });
    Input::AddFingerUp([&](const Engine::Finger& f) { seen.push_back("up " + std::to_string(f.id)); });
    ASSERT_EQ(scenario.LoadText(R"([
        {"touch": {"id": 3, "x": 100, "y": 50, "phase": "down"}},
        {"touch": {"id": 3, "x": 220, "y": 50, "phase": "move"}},
        {"frames": 1},
        {"touch": {"id": 3, "x": 220, "y": 50, "phase": "up"}}])", "t"), "");
    RunToEnd();
    Step(1, 0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 3", "move 220", "up 3"}));
}

TEST_F(ScenarioTest, FailedStepIsReportedAndTheRestStillRuns) {
    scenario.Register("fail", {[](const nlohmann::json&) { return std::string(); },
                               [](const nlohmann::json&) {
                                   return std::function<App::StepStatus()>(
                                       [] { return App::StepStatus::Failed("expected Menu, got Loading"); });
                               }});
    ASSERT_EQ(scenario.LoadText(R"([{"fail": true}, {"frames": 1}])", "t"), "");
    RunToEnd();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0]["ok"].get<bool>());
    EXPECT_EQ(lines[0]["error"], "expected Menu, got Loading");
    EXPECT_TRUE(lines[1]["ok"].get<bool>());
    EXPECT_TRUE(scenario.AnyFailed());
}
