// Log sinks: the order they run in, the subscription that takes one away (on any thread), and a
// subscription that outlives the log.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

// Lines as "<sink>:<level>:<message>".
struct Journal {
    std::vector<std::string> entries;
    Log::Sink Sink(std::string name) {
        return [this, name](LogLevel level, std::string_view message) {
            entries.push_back(name + ":" + Log::LevelName(level) + ":" + std::string(message));
        };
    }
};

// Quiet: the threaded test writes hundreds of lines.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
};

TEST_F(LogTest, SinksRunInTheOrderAddedUntilTheirSubscriptionGoes) {
    Journal journal;
    Subscription a = Log::Subscribe(journal.Sink("a"));
    Subscription b = Log::Subscribe(journal.Sink("b"));
    {
        Subscription c = Log::Subscribe(journal.Sink("c"));
        Log::Warning("one");
    }
    Log::Error("two");
    a.Reset();
    Subscription d = Log::Subscribe(journal.Sink("d"));
    Log::Info("three");
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"a:warning:one", "b:warning:one", "c:warning:one", "a:error:two", "b:error:two",
                                        "b:info:three", "d:info:three"}));
}

TEST_F(LogTest, IsActiveUntilResetAndFollowsAMove) {
    Journal journal;
    Subscription held = Log::Subscribe(journal.Sink("held"));
    EXPECT_TRUE(held.IsActive());
    Subscription moved = std::move(held);
    EXPECT_FALSE(held.IsActive());
    EXPECT_TRUE(moved.IsActive());
    moved.Reset();
    EXPECT_FALSE(moved.IsActive());
    moved.Reset();  // a second reset does nothing
    Log::Info("after");
    EXPECT_TRUE(journal.entries.empty());
}

TEST_F(LogTest, ASinkMayLogAndTakeItselfAwayWhileItIsCalled) {
    Journal journal;
    Subscription watcher = Log::Subscribe(journal.Sink("watcher"));
    Subscription once;
    once = Log::Subscribe([&](LogLevel, std::string_view message) {
        journal.entries.push_back("once:" + std::string(message));
        once.Reset();
        Log::Info("from a sink");
    });
    Log::Info("first");
    Log::Info("second");
    EXPECT_FALSE(once.IsActive());
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"watcher:info:first", "once:first", "watcher:info:from a sink",
                                                         "watcher:info:second"}));
}

// The holder frees what its sink writes to right after the reset, while a worker keeps logging:
// the reset must wait for the line the worker is handing to the sinks, and no later line may come.
TEST_F(LogTest, ASinkTakenAwayWhileAnotherThreadLogsIsNeverCalledAfterwards) {
    std::atomic<bool> stop{false};
    std::atomic<bool> lateCall{false};
    std::atomic<int> linesBegun{0};
    // First in every line, and slow: the worker spends most of its time inside a line.
    Subscription slow = Log::Subscribe([&linesBegun](LogLevel, std::string_view) {
        ++linesBegun;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    });
    std::thread worker([&] {
        while (!stop) {
            Log::Info("from the worker");
            // A breath between lines, or the worker could hold the log for good and starve the reset.
            std::this_thread::sleep_for(std::chrono::microseconds(5));
        }
    });
    for (int round = 0; round < 200 && !lateCall; ++round) {
        auto calls = std::make_unique<std::atomic<int>>(0);
        auto gone = std::make_shared<std::atomic<bool>>(false);
        Subscription subscription = Log::Subscribe([&lateCall, gone, calls = calls.get()](LogLevel, std::string_view) {
            if (*gone) lateCall = true;
            ++*calls;
        });
        while (*calls == 0) std::this_thread::yield();
        // Reset while the worker is inside a line that began with this sink among its sinks.
        const int begun = linesBegun;
        while (linesBegun == begun) std::this_thread::yield();
        subscription.Reset();
        *gone = true;
        calls.reset();
    }
    stop = true;
    worker.join();
    EXPECT_FALSE(lateCall) << "a sink was called after its subscription was reset";
}

// Destroyed after the log's state at exit: it was made before any dynamic initialisation.
struct OutlivingTheLog {
    Subscription subscription;
    ~OutlivingTheLog() {
        if (subscription.IsActive()) std::_Exit(3);
    }
};
constinit OutlivingTheLog outlivingTheLog;

using LogDeathTest = LogTest;

TEST_F(LogDeathTest, ASubscriptionOutlivingTheLogDoesNothing) {
    EXPECT_EXIT(
        {
            outlivingTheLog.subscription = Log::Subscribe([](LogLevel, std::string_view) {});
            if (!outlivingTheLog.subscription.IsActive()) std::_Exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Engine
