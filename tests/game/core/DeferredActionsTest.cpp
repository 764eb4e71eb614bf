// The job queue and the delayed and timed actions, against the frame they run in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include "engine/core/Time.h"
#include "game/core/Common/CameraProjector.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Common/MyMath.h"
#include "game/core/Common/Once.h"
#include "game/core/Common/SequentialEnable.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Common/Timestamp.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/EngineFixture.h"

using namespace Common;
using Engine::GameObject;
using ::testing::ElementsAre;

namespace {

// Adds nothing to Component; the tests need some live component to start their routines on.
class Host : public Engine::Component {};

class DeferredActionsTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    // Records "frame:label" so tests read when each thing ran.
    std::function<void()> Note(std::string label) {
        // The label is copied into the action, but the frame number is read when the action runs.
        // Note("a") queued in frame 0 and run in frame 2 therefore logs "2:a".
        return [this, label] { log.push_back(std::to_string(Engine::Time::frameCount()) + ":" + label); };
    }
    Host* host = nullptr;
    std::vector<std::string> log;
};

}  // namespace

// One job leaves the queue per frame: frame 1 runs the early one, 2 runs a, 3 runs b, 4 spends
// itself on the null job, and 5 runs the job that b appended behind it.
TEST_F(DeferredActionsTest, JobsRunOnePerFrameInOrderAtTheEndOfTheFrame) {
    // Add works without a Jobs component in the scene; the job waits until one exists.
    Jobs::Add(Note("queued before the queue existed"));
    GameObject::Create("Jobs")->AddComponent<Jobs>();  // frame 0: enabled between frames
    Jobs::Add(Note("a"));
    Jobs::Add([this] {
        Note("b")();
        Jobs::Add(Note("added by b"));
    });
    Jobs::Add(nullptr);  // skipped, but uses its frame
    // One frame more than the five queue entries, so a job that ran twice would show up in the
    // log.
    Step(6);
    EXPECT_THAT(log, ElementsAre("1:queued before the queue existed", "2:a", "3:b", "5:added by b"));
}

TEST_F(DeferredActionsTest, JobsSurviveASceneLoadAndRunInTheNextScene) {
    // Both scenes are registered up front; the first has no Jobs component, so nothing there can
    // take jobs from the queue.
    Engine::SceneManager::Register("Empty", [] {});
    Engine::SceneManager::Register("WithJobs", [] { GameObject::Create("Jobs")->AddComponent<Jobs>(); });
    Engine::SceneManager::LoadSceneImmediate("Empty");
    Jobs::Add(Note("waited"));
    Step(3);
    EXPECT_TRUE(log.empty());
    Engine::SceneManager::LoadSceneImmediate("WithJobs");
    // The frame count goes on across scene loads: three frames passed in the empty scene, so the
    // waiting job runs in frame 4.
    Step(1);
    EXPECT_THAT(log, ElementsAre("4:waited"));
}

TEST_F(DeferredActionsTest, TimerActionStepsAndFinal) {
    std::vector<float> progress;
    int finalFrame = -1;
    host->StartRoutine(Coroutines::TimerAction([&](float t) { progress.push_back(t); }, 1.0f, 0.25f,
                                               [&] { finalFrame = static_cast<int>(Engine::Time::frameCount()); }));
    EXPECT_THAT(progress, ElementsAre(0.0f)) << "first value inside the start call";
    // Each quarter-second frame uses up one step, and progress is the elapsed time divided by the
    // total, so the four frames give 0.25 to 1.
    Step(4, 0.25);
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(finalFrame, -1);
    // The routine waits one more step after progress 1 before the final action, which puts it in
    // frame 5 and not in frame 4.
    Step(1, 0.25);
    EXPECT_EQ(finalFrame, 5) << "a quarter second after the last progress call";

    progress.clear();
    host->StartRoutine(Coroutines::TimerAction([&](float t) { progress.push_back(t); }, 1.0f, 0.3f, nullptr));
    // Six frames are more than the run needs. After 0.9 the next value would be 1.2, past the
    // total, so the action is not called again. The missing final action must be tolerated.
    Step(6, 0.3);
    ASSERT_EQ(progress.size(), 4u) << "0, 0.3, 0.6, 0.9: never reaches 1";
    EXPECT_NEAR(progress.back(), 0.9f, 1e-5f);
}

// Time 0 would hand the action 0/0; a step below 0 would never use the time up.
TEST_F(DeferredActionsTest, TimerActionRefusesATimeOfZeroAndAStepThatCannotEnd) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float time, step;
        bool refused;
        std::vector<float> progress;
        // A refused call runs neither the progress action nor the final one; an accepted one gets
        // to its final action.
        bool finalRan;
    };
    // Negative zero compares equal to zero and is refused with it. An infinite time would not run
    // out, and an infinite step would not come back from its first wait. In the last row 0, 0.25
    // and 0.5 seconds over 0.5 give progress 0, 0.5 and 1.
    const Case cases[] = {
        {0.0f, 0.25f, true, {}, false},
        {-0.0f, 0.0f, true, {}, false},
        {INF, 0.25f, true, {}, false},
        {1.0f, -0.25f, true, {}, false},
        {1.0f, NOT_A_NUMBER, true, {}, false},
        {1.0f, INF, true, {}, false},
        // Accepted: a negative time ends at once with its final action.
        {-1.0f, 0.25f, false, {}, true},
        {0.5f, 0.25f, false, {0.0f, 0.5f, 1.0f}, true},
    };
    // Expected once for the whole loop; which rows really log it is checked per case through the
    // local recorder.
    ExpectLogError("TimerAction: refused");
    for (const Case& c : cases) {
        SCOPED_TRACE("time " + std::to_string(c.time) + ", step " + std::to_string(c.step));
        Testing::LogRecorder log;
        std::vector<float> progress;
        bool finalRan = false;
        // The lambdas hold references to locals of this loop pass, so the routine has to be
        // finished before the pass ends. The longest row needs three frames, and the count of 0
        // below confirms it.
        host->StartRoutine(
            Coroutines::TimerAction([&](float t) { progress.push_back(t); }, c.time, c.step, [&] { finalRan = true; }));
        Step(4, 0.25);
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(finalRan, c.finalRan);
        EXPECT_EQ(Engine::World::Current().Routines().Count(), 0u) << "the routine has ended";
        EXPECT_EQ(log.Find(Engine::LogLevel::Error, "TimerAction") != "", c.refused);
    }
}

TEST_F(DeferredActionsTest, CounterActionCountsDownThenFinal) {
    std::vector<int> counts;
    bool finalRan = false;
    host->StartRoutine(
        Coroutines::CounterAction([&](int c) { counts.push_back(c); }, [&] { finalRan = true; }, 3, 1.0f));
    EXPECT_THAT(counts, ElementsAre(3));
    // The 3 came inside the start call, so three seconds are enough for 2, 1 and 0.
    Step(12, 0.25);  // three seconds
    EXPECT_THAT(counts, ElementsAre(3, 2, 1, 0));
    // Three quarters of the last second: the final action must still be waiting.
    Step(3, 0.25);
    EXPECT_FALSE(finalRan);
    Step(1, 0.25);
    EXPECT_TRUE(finalRan) << "a second after the call with 0";

    counts.clear();
    finalRan = false;
    // Below zero there is nothing to count and nothing to wait for, so the final action has run
    // before StartRoutine returns.
    host->StartRoutine(
        Coroutines::CounterAction([&](int c) { counts.push_back(c); }, [&] { finalRan = true; }, -1, 1.0f));
    EXPECT_TRUE(counts.empty());
    EXPECT_TRUE(finalRan) << "a negative count runs the final action at once";
}

TEST_F(DeferredActionsTest, AfterFramesRunsOnePerFrameStartingInTheStartingFrame) {
    Step(1);
    // Started between frames 1 and 2, so x belongs to frame 2. The null entry runs nothing but
    // takes frame 3, which moves z to frame 4.
    host->StartRoutine(Coroutines::AfterFrames({Note("x"), nullptr, Note("z")}));
    Step(3);
    EXPECT_THAT(log, ElementsAre("2:x", "4:z"));
    EXPECT_EQ(Engine::World::Current().Routines().Count(), 0u);
    host->StartRoutine(Coroutines::AfterFrames({}));
    EXPECT_EQ(Engine::World::Current().Routines().Count(), 0u) << "an empty list ends at once";
}

TEST_F(DeferredActionsTest, WithDelayIsHeldByTimeScaleZero) {
    Engine::Time::SetTimeScale(0);
    bool fired = false;
    host->StartRoutine(Coroutines::WithDelay([&] { fired = true; }, 2.0f));
    // The delay counts scaled time, so 300 frames add nothing to it while the scale is 0.
    Step(300);
    EXPECT_FALSE(fired);
    Engine::Time::SetTimeScale(1);
    // At 60 frames a second the two seconds take 120 frames, and one more gives room for rounding.
    // The full delay is still due after the freeze.
    Step(121);
    EXPECT_TRUE(fired);
}

TEST_F(DeferredActionsTest, TransformLerpFollowsMovingEndsAndLandsOnTheEnd) {
    GameObject* target = GameObject::Create("Target");
    GameObject* from = GameObject::Create("From");
    GameObject* to = GameObject::Create("To");
    to->transform().SetPosition({10, 0, 0});
    host->StartRoutine(
        Coroutines::TransformLerp(&target->transform(), &from->transform(), &to->transform(), 1.0f, 0.5f));
    EXPECT_EQ(target->transform().position(), (Engine::Vector3{0, 0, 0}));
    // Moved after the start, so the ends must be read again on each step. Halfway between 0 and 20
    // is 10; an end remembered from the start would give 5.
    to->transform().SetPosition({20, 0, 0});
    Step(2, 0.25);
    EXPECT_EQ(target->transform().position(), (Engine::Vector3{10, 0, 0})) << "halfway to the moved end";
    // Well past the one-second duration, so this also checks that the target stays on the end once
    // it got there.
    Step(6, 0.25);
    EXPECT_EQ(target->transform().position(), (Engine::Vector3{20, 0, 0}));
}

TEST_F(DeferredActionsTest, SequentialEnableSwitchesObjectsOnOnePerFrame) {
    GameObject::Create("Jobs")->AddComponent<Jobs>();
    GameObject* a = GameObject::Create("A", nullptr, false);
    GameObject* b = GameObject::Create("B", nullptr, false);
    GameObject* c = GameObject::Create("C", nullptr, false);
    // Kept inactive until Objects is filled, as activation is what hands the list to the job
    // queue.
    GameObject* holder = GameObject::Create("Holder", nullptr, false);
    auto* seq = holder->AddComponent<SequentialEnable>();
    seq->Objects = {a, b, c};
    holder->SetActive(true);
    // B goes away after its turn was queued. Its job must leave the dead object alone and must not
    // keep C from being switched on.
    Engine::Destroy(b);
    Step(1);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(c->activeSelf());
    Step(2);
    EXPECT_TRUE(c->activeSelf());
}

TEST(Once, RunsItsCallbackOnceWhicheverActionComesFirst) {
    int runs = 0;
    auto guard = Once::Make([&] { ++runs; });
    auto first = guard->DoOnce();
    auto second = guard->DoOnce();
    // Run in the opposite order to their creation. Both actions share the guard's state, so
    // whichever comes first uses up the single run, also for the direct Run below.
    second();
    first();
    guard->Run();
    EXPECT_EQ(runs, 1);
    // DoOnce needs the guard owned by a shared pointer, so Make is the only way to build one.
    EXPECT_FALSE((std::is_constructible_v<Once, Once::Action>));
    // A copy could carry its own state and let the callback run a second time.
    EXPECT_FALSE(std::is_copy_constructible_v<Once>);
}

TEST(MyMath, ModAndRemap) {
    struct ModCase {
        int a, b, expected;
    };
    // For b above 0 the result lies from 0 to b - 1, so -1 mod 5 is 4. For b below 0 it is 0 or
    // negative: INT_MAX mod INT_MIN is -1. A b of 0 returns a unchanged. INT_MIN with -1 needs its
    // own care because the built-in % overflows there.
    for (auto c : {ModCase{-1, 3, 2}, ModCase{7, 3, 1}, ModCase{5, 0, 5}, ModCase{-1, 5, 4}, ModCase{9, -1, 0},
                   ModCase{-6, 3, 0},
                   // Near the limits the sum of the two steps leaves the int range.
                   ModCase{INT_MAX - 1, INT_MAX, INT_MAX - 1}, ModCase{INT_MIN, INT_MAX, INT_MAX - 1},
                   ModCase{-1, INT_MIN, -1}, ModCase{INT_MAX, INT_MIN, -1}, ModCase{INT_MIN, -1, 0},
                   ModCase{INT_MIN, 0, INT_MIN}, ModCase{INT_MIN, 2, 0}}) {
        EXPECT_EQ(MyMath::Mod(c.a, c.b), c.expected) << c.a << " mod " << c.b;
    }
    EXPECT_FLOAT_EQ(MyMath::Remap(15, 10, 20, 0, 1), 0.5f);
    // Input outside the source range is extended, not clamped: (30 - 10) / 10 gives 2.
    EXPECT_FLOAT_EQ(MyMath::Remap(30, 10, 20, 0, 1), 2.0f);
}

TEST_F(DeferredActionsTest, TimestampMarksAndDates) {
    // An unknown mark reads as 0 seconds.
    EXPECT_EQ(Timestamp::MarkEnd("never"), 0.0f);
    Timestamp::MarkStart("room");
    Step(6, 0.25);
    EXPECT_FLOAT_EQ(Timestamp::MarkEnd("room"), 1.5f);
    Step(2, 0.25);
    EXPECT_FLOAT_EQ(Timestamp::MarkEnd("room"), 2.0f) << "the mark stays in place";

    // Calls to Mark alternate. The first starts a measurement and returns false, the second
    // returns true with the seconds since, and the third starts over.
    auto first = Timestamp::Mark();
    EXPECT_FALSE(first.first);
    Step(1, 0.25);
    auto second = Timestamp::Mark();
    EXPECT_TRUE(second.first);
    EXPECT_FLOAT_EQ(second.second, 0.25f);
    EXPECT_FALSE(Timestamp::Mark().first);

    // The last second of a year: a date taken from a time zone ahead of UTC would already read
    // 2026-01-01.
    Timestamp::SetClockForTests(1767225599);  // 2025-12-31 23:59:59 UTC
    EXPECT_EQ(Timestamp::GetDateString(), "2025-12-31");
    EXPECT_EQ(Timestamp::Get(), 1767225599);
    // The clock is global, so the override is removed before it can reach other tests.
    Timestamp::SetClockForTests(std::nullopt);
    // Digits, separators and length must fit the form exactly, and the day must exist: 2025-02-30
    // has the right form but is refused.
    for (const char* bad : {"2025-1-01", "2025/01/01", "2025-02-30", "20250101", "2025-01-01 ", "abcd-ef-gh", ""}) {
        EXPECT_FALSE(Timestamp::ParseDateString(bad).has_value()) << bad;
    }
    // A leap day, valid in 2024, which has to come back unchanged from parsing and formatting.
    auto date = Timestamp::ParseDateString("2024-02-29");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(Timestamp::FormatDate(*date), "2024-02-29");
}

// Frame by frame: 1 runs the first job, 2 skips the one whose owner is gone, 3 drops the throwing
// one, and 4 runs the last. A skipped or failed job still uses its frame.
TEST_F(DeferredActionsTest, JobOfADestroyedOwnerIsSkippedAndAFailingJobDoesNotStopTheQueue) {
    GameObject::Create("Jobs")->AddComponent<Jobs>();
    GameObject* owner = GameObject::Create("Owner");
    Jobs::Add(owner, Note("owner alive"));
    Jobs::Add(owner, Note("owner gone"));
    ExpectLogError("job failed and was dropped: broken step");
    Jobs::Add([] { throw std::runtime_error("broken step"); });
    Jobs::Add(Note("after the failure"));
    Step(1);
    // Destroyed between its two jobs, so the same owner is seen alive by one and gone by the
    // other.
    Engine::Destroy(owner);
    Step(4);
    EXPECT_THAT(log, ElementsAre("1:owner alive", "4:after the failure"));
}

namespace {
class CountingRunnerBehavior : public IRunnerBehavior {
public:
    std::vector<float> ticks;
    // Keeps the step length of each call, so a test can check both how often and with which dt it
    // was ticked.
    void RunnerUpdate(float dt) override { ticks.push_back(dt); }
};
}  // namespace

TEST_F(DeferredActionsTest, SinglePlayerRunnerTicksItsListOnEveryFixedStep) {
    auto* a = GameObject::Create("A")->AddComponent<CountingRunnerBehavior>();
    auto* b = GameObject::Create("B")->AddComponent<CountingRunnerBehavior>();
    GameObject* go = GameObject::Create("Runner", nullptr, false);
    // The list is filled while the runner is inactive, so it wakes with both behaviors in place.
    go->AddComponent<SpRunner>()->Behaviors = {a, b};
    go->SetActive(true);
    // One frame of 0.04 seconds holds two fixed steps of 0.02, and each behavior is ticked once
    // per fixed step.
    Step(1, 0.04);
    EXPECT_THAT(a->ticks, ElementsAre(0.02f, 0.02f));
    EXPECT_EQ(b->ticks.size(), 2u);
    Engine::Time::SetTimeScale(0);
    Step(3, 0.04);
    EXPECT_EQ(a->ticks.size(), 2u) << "no tick while time is frozen";
}

TEST(CameraProjector, CanvasScaleFillsTheView) {
    // 90 degrees at distance 1: the view is 2 units tall.
    Engine::Vector3 s = CameraProjector::FillScale(90.0f, 0.5f, 1.0f);
    // The height is 2 * distance * tan(angle / 2): 2 * 1 * tan(45 degrees) = 2. The width is that
    // times the aspect of 0.5, so 1.
    EXPECT_NEAR(s.y, 2.0f, 1e-5f);
    EXPECT_NEAR(s.x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.z, 1.0f);
    // Half of 60 degrees is PI / 6, so the expected height at distance 3 is about 3.46.
    EXPECT_NEAR(CameraProjector::FillScale(60.0f, 1.0f, 3.0f).y, 2 * 3 * std::tan(Engine::Mathf::PI / 6), 1e-4f);
}
