// Named countdown timers: progress values, looping, pausing, restarts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/core/Common/RunnerTimerBehaviour.h"
#include "game/core/Common/TimerBehaviour.h"
#include "game/core/Common/TimerTable.h"
#include "tests/support/EngineFixture.h"

using namespace Common;
using ::testing::ElementsAre;

namespace {

// The actions write to the log in the order they run, so a test compares the whole sequence at
// once and an extra call fails as surely as a missing one. They capture this recorder by pointer,
// so it has to outlive any timer that can still run them; the tests declare it before their table.
struct Recorder {
    std::vector<std::string> log;
    // The id is captured by copy because the actions run after this call has returned. Without a
    // condition the timer gets an empty function and runs unhindered.
    TimerActionArgs Args(std::string id, float time, bool loop, std::function<bool()> condition = nullptr) {
        TimerActionArgs a;
        a.id = id;
        a.time = time;
        a.loop = loop;
        a.StartAction = [this, id] { log.push_back(id + " start"); };
        // std::to_string writes six decimals, so 0.25 becomes "0.250000" and its first four
        // characters are "0.25".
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
    // Four ticks fill the second and the fifth finds the timer finished. Quarters are exact in
    // binary, so the fourth tick lands on the end precisely, and there the final action replaces a
    // progress of 1.
    for (int i = 0; i < 5; ++i) timers.Tick(0.25f);
    EXPECT_THAT(r.log, ElementsAre("T start", "T 0.25", "T 0.50", "T 0.75", "T final"));
}

TEST(TimerTable, LoopingTimerRestartsOnTheTickAfterItsFinal) {
    Recorder r;
    TimerTable timers;
    timers.AddTimerAction(r.Args("L", 0.5f, true));
    timers.Tick(0.25f);  // never started, but loops: starts now, no countdown
    // Half a second takes two ticks: this one reports 0.50 and the next runs the final action. The
    // tick after that only starts the timer again, so one round of the loop takes three ticks, not
    // two.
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
    // Counted, these two ticks would have brought the time left down to 0.25. When the condition
    // holds again, progress goes on to 0.50 without a second start action.
    timers.Tick(0.25f);
    timers.Tick(0.25f);
    EXPECT_FLOAT_EQ(timers.TimeLeft("C"), 0.75f);
    run = true;
    timers.Tick(0.25f);
    EXPECT_THAT(r.log, ElementsAre("C start", "C 0.25", "C 0.50"));
}

// Stopped part-way, a timer runs neither its final action nor any more of its progress; started again
// it runs its whole length.
TEST(TimerTable, AStoppedTimerRunsNothingMoreUntilItStartsAgain) {
    Recorder r;
    TimerTable timers;
    timers.AddTimerAction(r.Args("T", 1.0f, false));
    timers.ExecuteAction("T");
    timers.Tick(0.5f);
    timers.StopAction("T");
    timers.StopAction("unknown");
    EXPECT_FLOAT_EQ(timers.TimeLeft("T"), 0.0f);
    // Two seconds pass, twice the timer's length, so a countdown still running would show in the
    // log.
    for (int i = 0; i < 4; ++i) timers.Tick(0.5f);
    EXPECT_THAT(r.log, ElementsAre("T start", "T 0.50"));
    timers.ExecuteAction("T");
    timers.Tick(0.5f);
    timers.Tick(0.5f);
    EXPECT_THAT(r.log, ElementsAre("T start", "T 0.50", "T start", "T 0.50", "T final"));
}

TEST(TimerTable, RestartAndRegistrationErrors) {
    Recorder r;
    TimerTable timers;
    timers.AddTimerAction(r.Args("R", 1.0f, false));
    timers.ExecuteAction("R");
    timers.Tick(0.5f);
    // Executing a running timer starts it over: the full second is back and the start action runs
    // again, while the interrupted run gets no final action.
    timers.ExecuteAction("R");
    EXPECT_FLOAT_EQ(timers.TimeLeft("R"), 1.0f);
    EXPECT_THAT(r.log, ElementsAre("R start", "R 0.50", "R start"));

    timers.AddTimerAction(r.Args("R", 5.0f, true));  // duplicate: refused
    timers.ExecuteAction("R");
    // The time left tells which registration answered: 1 is the first one, 5 would be the
    // duplicate.
    EXPECT_FLOAT_EQ(timers.TimeLeft("R"), 1.0f);
    timers.ExecuteAction("Unknown");  // refused, nothing happens
    EXPECT_FALSE(timers.Has("Unknown"));
}

namespace {

// An action that removes its own timer must still be whole when that call returns. The token lives
// only in the action's captures and the watch outside them, so the watch expires as soon as the
// action is freed, and reading it never touches the freed action.
struct SelfRemoval {
    static inline std::weak_ptr<int> watch;
    // Counts how often the action ran; the next counter takes only the runs whose captures were
    // still alive after the removal. The test wants 1 in both.
    static inline int removals = 0;
    static inline int removalsWhole = 0;

    // The references lead to the test's own locals and not into the action, so this can go on
    // after the removal even if the action has been freed.
    static void Remove(TimerTable& timers, const std::string& id, Recorder& r) {
        r.log.push_back(id + " removes itself");
        timers.RemoveTimerAction(id);
        ++removals;
        if (!watch.expired()) ++removalsWhole;
    }
};

}  // namespace

TEST(TimerTable, AnActionThatRemovesItsOwnTimerFinishesAndNothingMoreOfThatTimerRuns) {
    enum class Slot { Start, Middle, Final, Condition };
    struct Case {
        const char* name;
        Slot slot;
        bool loop;
        bool startFirst;
        std::vector<std::string> log;
    };
    // Each log is the full expected order. For the final action, the first tick gives "T 0.50" and
    // "N 0.50", and the second lets T remove itself before "N final". In the loop case T is not
    // executed by hand, so its start action runs inside Tick, during the walk.
    const Case cases[] = {
        {"start action", Slot::Start, false, true, {"T removes itself", "N 0.50", "N final"}},
        {"start action of a loop's restart", Slot::Start, true, false, {"T removes itself", "N 0.50", "N final"}},
        {"middle action", Slot::Middle, false, true, {"T start", "T removes itself", "N 0.50", "N final"}},
        {"final action", Slot::Final, false, true, {"T start", "T 0.50", "N 0.50", "T removes itself", "N final"}},
        {"condition", Slot::Condition, false, true, {"T start", "T removes itself", "N 0.50", "N final"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        TimerTable timers;
        auto token = std::make_shared<int>(0);
        SelfRemoval::watch = token;
        SelfRemoval::removals = SelfRemoval::removalsWhole = 0;
        TimerActionArgs args = r.Args("T", 0.5f, c.loop);
        // The token is moved at each step, here and into the arguments, because a copy left in
        // this scope would keep the watch from expiring at the end.
        auto remove = [&timers, &r, token = std::move(token)] {
            (void)token;
            SelfRemoval::Remove(timers, "T", r);
        };
        switch (c.slot) {
            case Slot::Start:
                args.StartAction = std::move(remove);
                break;
            case Slot::Middle:
                args.MiddleAction = [remove = std::move(remove)](float) { remove(); };
                break;
            case Slot::Final:
                args.FinalAction = std::move(remove);
                break;
            case Slot::Condition:
                args.Condition = [remove = std::move(remove)] {
                    // The condition still answers true after the removal, so a table that went on
                    // with the timer would log a progress for T.
                    remove();
                    return true;
                };
                break;
        }
        timers.AddTimerAction(std::move(args));
        // A neighbour registered after it: the walk must reach it on the same tick.
        TimerActionArgs neighbour = r.Args("N", 0.5f, false);
        // N starts silently, which keeps "N start" out of the expected logs.
        neighbour.StartAction = nullptr;
        timers.AddTimerAction(std::move(neighbour));
        timers.ExecuteAction("N");
        if (c.startFirst) timers.ExecuteAction("T");
        for (int i = 0; i < 4; ++i) timers.Tick(0.25f);

        EXPECT_EQ(r.log, c.log);
        EXPECT_EQ(SelfRemoval::removals, 1);
        EXPECT_EQ(SelfRemoval::removalsWhole, 1) << "the action was freed while it ran";
        EXPECT_FALSE(timers.Has("T"));
        EXPECT_TRUE(SelfRemoval::watch.expired()) << "the removed timer's actions are released afterwards";
    }
}

namespace {
// The subclasses add nothing, so what the tests see is the behaviour of their bases.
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
    // 0.1 less two steps of 0.02 is 0.06; these fractions are not exact in binary, hence the
    // tolerance.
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
    // Ten frames of 0.1 make a full second, the timer's whole length, and yet none of it is
    // counted.
    Step(10, 0.1);
    EXPECT_FLOAT_EQ(timer->TimerTimeLeft("N"), 1.0f);
    timer->RunnerUpdate(0.5f);
    EXPECT_FLOAT_EQ(timer->TimerTimeLeft("N"), 0.5f);
}
