// A clean engine world per test, stepped with a fixed frame delta.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Testing {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        Engine::World::Current().Reset();
        Engine::SceneManager::ResetForTests();
        Engine::Templates::ResetForTests();
    }

    // Runs `count` frames of `delta` seconds each.
    static void Step(int count = 1, double delta = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Engine::World::Current().RunFrame(delta);
    }
};

// Collects the order in which things happen.
struct Journal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    void Clear() { entries.clear(); }
};

}  // namespace Testing
