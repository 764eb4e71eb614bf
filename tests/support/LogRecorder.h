// Records the log lines written while it lives, and fails the running test on an error it was not
// told to expect.
//
//     ExpectLogError("no scene named 'Nowhere'");   // through a fixture, before or after the act
//     EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
//
// Check() adds a test failure for every error line that no expectation covers and for every
// expectation that no error line met, then starts afresh; the shared fixtures call it after their
// final reset, so an error logged while tearing down counts too. Warnings and information never
// fail a test; read them with Lines(). Sinks run on the thread that logs, so it takes a lock.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace Testing {

class LogRecorder {
public:
    struct Line {
        Engine::LogLevel level;
        std::string message;
    };

    LogRecorder() {
        _sink = Engine::Log::Subscribe([this](Engine::LogLevel level, std::string_view message) {
            std::lock_guard lock(_mutex);
            _lines.push_back({level, std::string(message)});
        });
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // Errors containing `text` are expected, and at least one must be logged before Check.
    void ExpectError(std::string text) {
        std::lock_guard lock(_mutex);
        _expected.push_back(std::move(text));
    }

    // Lines of `level` or above, in the order they were written.
    std::vector<std::string> Lines(Engine::LogLevel level = Engine::LogLevel::Warning) const {
        return Select([level](Engine::LogLevel l) { return l >= level; });
    }
    // Lines of exactly `level`.
    std::vector<std::string> Only(Engine::LogLevel level) const {
        return Select([level](Engine::LogLevel l) { return l == level; });
    }
    // Lines of `level` or above that contain `text`.
    int Count(std::string_view text, Engine::LogLevel level = Engine::LogLevel::Warning) const {
        std::lock_guard lock(_mutex);
        int count = 0;
        for (const Line& line : _lines) count += line.level >= level && line.message.find(text) != std::string::npos;
        return count;
    }

    // The first line of exactly `level` that contains `text`; empty when there is none.
    std::string Find(Engine::LogLevel level, std::string_view text) const {
        std::lock_guard lock(_mutex);
        for (const Line& line : _lines) {
            if (line.level == level && line.message.find(text) != std::string::npos) return line.message;
        }
        return {};
    }
    // Forgets the lines so far (what was expected stays expected).
    void Clear() {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

    void Check() {
        std::vector<Line> lines;
        std::vector<std::string> expected;
        {
            std::lock_guard lock(_mutex);
            lines.swap(_lines);
            expected.swap(_expected);
        }
        std::vector<bool> met(expected.size(), false);
        for (const Line& line : lines) {
            if (line.level != Engine::LogLevel::Error) continue;
            bool covered = false;
            for (size_t i = 0; i < expected.size(); ++i) {
                if (line.message.find(expected[i]) == std::string::npos) continue;
                covered = true;
                met[i] = true;
            }
            if (!covered) ADD_FAILURE() << "unexpected log error: " << line.message;
        }
        for (size_t i = 0; i < expected.size(); ++i) {
            if (!met[i]) ADD_FAILURE() << "expected a log error containing \"" << expected[i] << "\"; none was logged";
        }
    }

private:
    template <class Keep>
    std::vector<std::string> Select(Keep keep) const {
        std::lock_guard lock(_mutex);
        std::vector<std::string> lines;
        for (const Line& line : _lines) {
            if (keep(line.level)) lines.push_back(line.message);
        }
        return lines;
    }

    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    std::vector<std::string> _expected;
    // Last, so that the sink goes before the lines it writes to.
    Engine::Subscription _sink;
};

}  // namespace Testing
