// Shared by the floor and run-item tests: a watch on the log that fails a test on any error it did not
// declare, and steps of game time at the fixed step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Testing {

class LogWatch {
public:
    LogWatch() {
        _sink = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view line) {
            _lines.push_back({level, std::string(line), false});
        });
    }
    ~LogWatch() { Engine::Log::RemoveSink(_sink); }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    // Claims every line so far at `level` that contains `fragment`; fails the test when there is none.
    void Expect(Engine::LogLevel level, std::string_view fragment) {
        bool found = false;
        for (Line& line : _lines) {
            if (line.level == level && line.text.find(fragment) != std::string::npos) {
                line.claimed = true;
                found = true;
            }
        }
        EXPECT_TRUE(found) << "expected a " << Engine::Log::LevelName(level) << " line with \"" << fragment << "\"";
    }
    // Fails the test for every error nobody claimed, then forgets everything seen.
    void Verify() {
        for (const Line& line : _lines) {
            EXPECT_FALSE(line.level == Engine::LogLevel::Error && !line.claimed) << "unexpected error: " << line.text;
        }
        _lines.clear();
    }

private:
    struct Line {
        Engine::LogLevel level;
        std::string text;
        bool claimed;
    };
    int _sink = 0;
    std::vector<Line> _lines;
};

// Frames of exactly one fixed step each, so timings read in whole steps.
inline constexpr double STEP = 0.02;
inline void RunSeconds(double seconds) {
    const long frames = std::lround(seconds / STEP);
    for (long i = 0; i < frames; ++i) Engine::World::Current().RunFrame(STEP);
}

}  // namespace Testing
