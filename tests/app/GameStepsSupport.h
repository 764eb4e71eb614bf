// The game's scenario steps against the real game booted in-process to its menu: a scenario with the
// game's steps registered, each result line it prints kept as JSON.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSteps.h"
#include "app/Scenario.h"
#include "tests/support/GameHarness.h"

namespace Testing {

class GameStepsFixture : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Boot();
        ASSERT_TRUE(FramesUntil([] { return State() == Types::State::Menu; }));
        App::RegisterGameSteps(scenario);
        scenario.SetOutput([this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
    }

    App::Scenario scenario;
    std::vector<nlohmann::json> lines;
};

}  // namespace Testing
