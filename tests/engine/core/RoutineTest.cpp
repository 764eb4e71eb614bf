// When each kind of routine wait resumes, and how routines die with their owner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>

#include <stdexcept>

#include "tests/support/EngineFixture.h"

using namespace Engine;
using ::testing::ElementsAre;
using Testing::Journal;

namespace {

// At file scope so that components, the render hook and the routines, several of them lambdas
// without captures, can all write to one ordered list. SetUp clears it, as it outlives each test.
Journal journal;

// Marks the frame phases in the journal so waits can be placed between them.
class PhaseMarker : public Component {
protected:
    void FixedUpdate() override { journal.Add("fixed"); }
    void Update() override { journal.Add("update"); }
    void LateUpdate() override { journal.Add("late"); }
};

// Adds no behaviour; it exists to own the routines under test.
class Host : public Component {};

// Gives each test a marker object that logs the frame phases and a separate host that owns the
// routines. Keeping them apart lets a test disable or destroy the host while the phases go on
// being logged. The members are public because the kill functions further down reach them from
// plain lambdas.
class RoutineTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal.Clear();
        markerObject = GameObject::Create("Marker");
        markerObject->AddComponent<PhaseMarker>();
        hostObject = GameObject::Create("Host");
        host = hostObject->AddComponent<Host>();
        renderHook = World::Current().OnPhase(FramePhase::Render, [] { journal.Add("render"); });
        Step(1, 0.0);  // run Starts so the first measured frame is a plain one
        journal.Clear();
    }

public:
    Engine::Subscription renderHook;
    GameObject* markerObject = nullptr;
    GameObject* hostObject = nullptr;
    Host* host = nullptr;
};

// Both parameters are taken by value, so they are held in the coroutine's frame and remain valid
// after the caller's temporaries are gone. "begin" marks the part that runs before the first
// suspension.
template <class Wait>
Routine WaitOnce(Wait wait, std::string label) {
    journal.Add("begin");
    co_await wait;
    journal.Add(label);
}

}  // namespace

TEST_F(RoutineTest, EachWaitResumesAtItsPointOfTheFrame) {
    struct Case {
        const char* name;
        std::function<Routine()> make;
        double delta;
        std::vector<std::string> expected;
    };
    // Each expected list covers two frames, so it also shows that the routine resumes only once. A
    // delta of 0.02 brings one fixed step per frame and 0.0 brings none. In the "seconds" case
    // 0.02 has passed in the first frame, short of 0.03, and 0.04 in the second, so the routine
    // resumes there, after Update.
    std::vector<Case> cases = {
        // Started between frames: the next frame is the first one stepped.
        {"next frame",
         [] { return WaitOnce(NextFrame{}, "resumed"); },
         0.0,
         {"begin", "update", "resumed", "late", "render", "update", "late", "render"}},
        {"end of frame",
         [] { return WaitOnce(EndOfFrame{}, "resumed"); },
         0.0,
         {"begin", "update", "late", "render", "resumed", "update", "late", "render"}},
        {"after fixed step",
         [] { return WaitOnce(AfterFixedStep{}, "resumed"); },
         0.02,
         {"begin", "fixed", "resumed", "update", "late", "render", "fixed", "update", "late", "render"}},
        {"condition already true",
         [] { return WaitOnce(WaitUntil([] { return true; }), "resumed"); },
         0.0,
         {"begin", "update", "resumed", "late", "render", "update", "late", "render"}},
        {"seconds",
         [] { return WaitOnce(WaitForSeconds(0.03f), "resumed"); },
         0.02,
         {"begin", "fixed", "update", "late", "render", "fixed", "update", "resumed", "late", "render"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.Clear();
        host->StartRoutine(c.make());
        Step(2, c.delta);
        EXPECT_EQ(journal.entries, c.expected);
    }
}

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
    host->StartRoutine(WaitOnce(NextFrame{}, "resumed"));
    EXPECT_THAT(journal.entries, ElementsAre("begin"));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledDelaysAndFixedWaitsButNotFrameWaits) {
    Time::SetTimeScale(0);
    host->StartRoutine(WaitOnce(WaitForSeconds(0.01f), "seconds"));
    host->StartRoutine(WaitOnce(AfterFixedStep{}, "fixed-wait"));
    host->StartRoutine(WaitOnce(EndOfFrame{}, "end"));
    // 50 steps of 0.1 make 5 seconds of unscaled time, far more than the 0.01 asked for, so only
    // the zero scale can be holding the delay.
    Step(50, 0.1);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "seconds"), 0);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "fixed-wait"), 0);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "end"), 1);
    Time::SetTimeScale(1);
    // One frame at normal scale covers the 0.01 delay and contains one fixed step, which releases
    // both waits.
    Step(1, 0.02);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "seconds"), 1);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "fixed-wait"), 1);
}

TEST_F(RoutineTest, ConditionIsTestedOncePerFrame) {
    int tests = 0;
    bool open = false;
    host->StartRoutine(WaitOnce(WaitUntil([&] {
                                    ++tests;
                                    return open;
                                }),
                                "opened"));
    Step(3, 1.0 / 60);
    // Three frames give three tests, so starting the routine does not itself evaluate the
    // condition.
    EXPECT_EQ(tests, 3);
    open = true;
    Step(1, 1.0 / 60);
    EXPECT_EQ(tests, 4);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "opened"), 1);
    Step(2, 1.0 / 60);
    // The count stays at 4 because a wait that has been met is not tested again.
    EXPECT_EQ(tests, 4);
}

TEST_F(RoutineTest, EndOfFrameWaitBegunAtEndOfFrameResumesAtTheNextOne) {
    auto loop = []() -> Routine {
        // This first wait moves the loop into the end-of-frame phase, so the later waits begin
        // within that phase. Were they resumed in the same pass, the ticks would share one frame
        // number.
        co_await EndOfFrame{};
        for (int i = 0; i < 3; ++i) {
            journal.Add("tick " + std::to_string(Time::frameCount()));
            co_await EndOfFrame{};
        }
    };
    // The counter goes up as a frame is stepped, so the first tick carries the present count plus
    // one.
    int64_t first = Time::frameCount() + 1;
    host->StartRoutine(loop());
    // Three frames produce the ticks; the fourth resumes the last wait and lets the routine
    // finish.
    Step(4, 0.0);
    std::vector<std::string> ticks;
    for (auto& e : journal.entries)
        if (e.rfind("tick", 0) == 0) ticks.push_back(e);
    EXPECT_THAT(ticks, ElementsAre("tick " + std::to_string(first), "tick " + std::to_string(first + 1),
                                   "tick " + std::to_string(first + 2)));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    auto child = []() -> Routine {
        journal.Add("child begin");
        co_await NextFrame{};
        journal.Add("child end");
    };
    auto parent = [child]() -> Routine {
        journal.Add("parent begin");
        co_await child();
        journal.Add("parent end");
    };
    host->StartRoutine(parent());
    EXPECT_THAT(journal.entries, ElementsAre("parent begin", "child begin"));
    Step(1, 0.0);
    // "child end" and "parent end" stand side by side: the parent goes on in the same phase in
    // which the child ends, without waiting another frame.
    EXPECT_THAT(journal.entries,
                ElementsAre("parent begin", "child begin", "update", "child end", "parent end", "late", "render"));
}

TEST_F(RoutineTest, RoutineDiesSilentlyWithItsOwner) {
    struct Case {
        const char* name;
        std::function<void(RoutineTest&)> kill;
        int stepsAllowed;  // a destroyed object lives out its frame, and so do its routines
    };
    std::vector<Case> cases = {
        {"component disabled", [](RoutineTest& t) { t.host->SetEnabled(false); }, 0},
        {"object deactivated", [](RoutineTest& t) { t.hostObject->SetActive(false); }, 0},
        {"object destroyed", [](RoutineTest& t) { Destroy(t.hostObject); }, 1},
        {"stopped by owner", [](RoutineTest& t) { t.host->StopAllRoutines(); }, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.Clear();
        bool cleaned = false;
        // The routine below loops forever, so this destructor can run only when the suspended
        // coroutine's frame is destroyed. That makes the flag proof of cleanup, not merely of the
        // routine no longer being resumed.
        struct Guard {
            bool* flag;
            ~Guard() { *flag = true; }
        };
        // The flag comes in as a parameter and not as a capture: parameters are copied into the
        // coroutine's frame, while captures stay in the lambda object.
        auto routine = [](bool* flag) -> Routine {
            Guard guard{flag};
            for (;;) {
                co_await NextFrame{};
                journal.Add("must not run");
            }
        };
        host->StartRoutine(routine(&cleaned));
        c.kill(*this);
        // Three frames leave room for unwanted resumes. Destroy is called between frames, so the
        // first of them still resumes the routine once, and the other cases allow none.
        Step(3, 0.02);
        EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "must not run"), c.stepsAllowed);
        EXPECT_TRUE(cleaned) << "the routine's locals are destroyed";
        EXPECT_EQ(World::Current().Routines().Count(), 0u);
        // Fresh host for the next case.
        hostObject = GameObject::Create("Host");
        host = hostObject->AddComponent<Host>();
    }
}

TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOthers) {
    RoutineHandle a = host->StartRoutine(WaitOnce(NextFrame{}, "a"));
    host->StartRoutine(WaitOnce(NextFrame{}, "b"));
    // Both routines wait for the same point of the same frame, so the handle alone decides which
    // one is dropped.
    host->StopRoutine(a);
    Step(1, 0.0);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "a"), 0);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "b"), 1);
}

TEST_F(RoutineTest, RoutineOnInactiveOwnerIsRefused) {
    host->SetEnabled(false);
    RoutineHandle h = host->StartRoutine(WaitOnce(NextFrame{}, "x"));
    EXPECT_FALSE(h);
    EXPECT_TRUE(journal.entries.empty()) << "not even the first step runs";
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    // Announced before the step that logs it, because the fixture fails a test on an error it does
    // not expect.
    ExpectLogError("routine ended by an exception: boom");
    host->StartRoutine(failing());
    host->StartRoutine(WaitOnce(WaitForSeconds(0.05f), "other"));
    // The failing routine throws in the first frame, while the other needs three, 0.06 against
    // 0.05, so it has to survive the exception to log its label.
    Step(5, 0.02);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "other"), 1);
    EXPECT_EQ(World::Current().Routines().Count(), 0u);
}
