// A saved profile and a GameState for the floor's props and lights, the scene-wide render
// settings at their defaults, and a check that nothing logged an error a test did not expect.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/CameraRegistry.h"
#include "tests/game/core/ProfileTestSupport.h"

namespace Testing {

class PropsFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        Engine::RenderSettings::Reset();
        Registries::CameraRegistry::ResetForTests();
        gameState = MakeGameState();
        log.Clear();
    }
    void TearDown() override {
        if (!expectErrors) {
            EXPECT_EQ(log.Find(Engine::LogLevel::Error, ""), "") << "an error nobody expected";
        }
        Registries::CameraRegistry::ResetForTests();
        ProfileFixture::TearDown();
        Engine::RenderSettings::Reset();
    }

    // Runs `count` frames of one fixed step each.
    static void FixedSteps(int count) { Step(count, Engine::Time::fixedDeltaTime()); }

    // An object built inactive, so that its settings are in place before its components wake.
    static Engine::GameObject* Inactive(std::string name) {
        return Engine::GameObject::Create(std::move(name), nullptr, false);
    }

    Core::GameState* gameState = nullptr;
    LogRecorder log;
    bool expectErrors = false;
};

}  // namespace Testing
