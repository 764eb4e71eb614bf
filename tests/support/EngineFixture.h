// A clean process per test: every process-wide state reset before and after (ResetAll), a fixed
// frame delta, and the log watched: an error the test did not declare with ExpectLogError fails it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/ResetAll.h"

namespace Testing {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override {
        ResetEngine();
        _log.Check();
    }

    static void ResetEngine() { ResetAll(); }

    // Runs `count` frames of `delta` seconds each.
    static void Step(int count = 1, double delta = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Engine::World::Current().RunFrame(delta);
    }

    // This test logs an error containing `text` (at least once, at any point of the test).
    void ExpectLogError(std::string text) { _log.ExpectError(std::move(text)); }
    // Every line logged since the test began (or since the last check).
    const LogRecorder& Logged() const { return _log; }

private:
    LogRecorder _log;
};

// Collects the order in which things happen.
struct Journal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    void Clear() { entries.clear(); }
};

}  // namespace Testing
