// Named countdown timers: progress values, looping, pausing, restarts.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "game/core/Common/RunnerTimerBehaviour.h"
#include "game/core/Common/TimerBehaviour.h"
#include "game/core/Common/TimerTable.h"
#include "tests/support/EngineFixture.h"

using namespace Common;
using ::testing::ElementsAre;

namespace {

struct Recorder {
    std::vector<std::string> log;
    TimerActionArgs Args(std::string id, float time, bool loop, std::function<bool()> condition = nullptr) {
        TimerActionArgs a;
        a.id = id;
        a.time = time;
        a.loop = loop;
        a.StartAction = [this, id] { log.push_back(id + " start"); };
        a.MiddleAction = [this, id](float p) { log.push_back(id + " " + std::to_string(p).substr(0, 4)); };
        a.FinalAction = [this, id] { log.push_back(id + " final"); };
        a.Condition = std::move(condition);
        return a;
    }
};

}  // namespace

TEST(TimerTable, RunsMiddleActionsThenTheFinalOneWithoutProgressOne) {
    Recorder r;
    TimerTable timers;
    timers.AddTimerAction(r.Args("T", 1.0f, false));
    timers.Tick(0.25f);
    EXPECT_TRUE(r.log.empty()) << "registered timers are idle";
    timers.ExecuteAction("T");
    for (int i = 0; i < 5; ++i) timers.Tick(0.25f);
    EXPECT_THAT(r.log, ElementsAre("T start", "T 0.25", "T 0.50", "T 0.75", "T final"));
}

TEST(TimerTable, LoopingTimerRestartsOnTheTickAfterItsFinal) {
    Recorder r;
    TimerTable timers;
    timers.AddTimerAction(r.Args("L", 0.5f, true));
    timers.Tick(0.25f);  // never started, but loops: starts now, no countdown
    timers.Tick(0.25f);
    timers.Tick(0.25f);
    timers.Tick(0.25f);
    timers.Tick(0.25f);
    EXPECT_THAT(r.log, ElementsAre("L start", "L 0.50", "L final", "L start", "L 0.50"));
}

TEST(TimerTable, FalseConditionPausesAndKeepsTheTimeLeft) {
    Recorder r;
    bool run = true;
    TimerTable timers;
    timers.AddTimerAction(r.Args("C", 1.0f, false, [&] { return run; }));
    timers.ExecuteAction("C");
    timers.Tick(0.25f);
    run = false;
    timers.Tick(0.25f);
    timers.Tick(0.25f);
    EXPECT_FLOAT_EQ(timers.TimeLeft("C"), 0.75f);
    run = true;
    timers.Tick(0.25f);
    EXPECT_THAT(r.log, ElementsAre("C start", "C 0.25", "C 0.50"));
}

TEST(TimerTable, RestartAndRegistrationErrors) {
    Recorder r;
    TimerTable timers;
    timers.AddTimerAction(r.Args("R", 1.0f, false));
    timers.ExecuteAction("R");
    timers.Tick(0.5f);
    timers.ExecuteAction("R");
    EXPECT_FLOAT_EQ(timers.TimeLeft("R"), 1.0f);
    EXPECT_THAT(r.log, ElementsAre("R start", "R 0.50", "R start"));

    timers.AddTimerAction(r.Args("R", 5.0f, true));  // duplicate: refused
    timers.ExecuteAction("R");
    EXPECT_FLOAT_EQ(timers.TimeLeft("R"), 1.0f);
    timers.ExecuteAction("Unknown");  // refused, nothing happens
    EXPECT_FALSE(timers.Has("Unknown"));
}

namespace {
class FixedTimer : public TimerBehaviour {};
class TickedTimer : public RunnerTimerBehaviour {};
class TimersTest : public Testing::EngineFixture {};
}  // namespace

TEST_F(TimersTest, TimerBehaviourTicksOnTheFixedStepOnlyWhileEnabled) {
    Recorder r;
    auto* timer = Engine::GameObject::Create("T")->AddComponent<FixedTimer>();
    timer->AddTimerAction(r.Args("F", 0.1f, false));
    timer->ExecuteAction("F");
    Step(1, 0.04);  // two fixed steps of 0.02
    EXPECT_NEAR(timer->TimerTimeLeft("F"), 0.06f, 1e-5f);
    timer->SetEnabled(false);
    Step(5, 0.04);
    EXPECT_NEAR(timer->TimerTimeLeft("F"), 0.06f, 1e-5f);
    Engine::Time::SetTimeScale(0);
    timer->SetEnabled(true);
    Step(5, 0.04);
    EXPECT_NEAR(timer->TimerTimeLeft("F"), 0.06f, 1e-5f) << "no fixed steps at time scale 0";
}

TEST_F(TimersTest, RunnerTimerMovesOnlyWhenItsRunnerTicksIt) {
    Recorder r;
    auto* timer = Engine::GameObject::Create("T")->AddComponent<TickedTimer>();
    timer->AddTimerAction(r.Args("N", 1.0f, false));
    timer->ExecuteAction("N");
    Step(10, 0.1);
    EXPECT_FLOAT_EQ(timer->TimerTimeLeft("N"), 1.0f);
    timer->RunnerUpdate(0.5f);
    EXPECT_FLOAT_EQ(timer->TimerTimeLeft("N"), 0.5f);
}
