// Frame lengths and the rest a windowed run takes after each frame, on a hand-driven clock.
#include <gtest/gtest.h>

#include <chrono>

#include "app/FrameTiming.h"

using App::FrameTiming;
using std::chrono::milliseconds;

namespace {

// The tests hand in times built from this one point, well away from the clock's zero, so no result
// depends on when or how fast they run.
const FrameTiming::Clock::time_point T0{std::chrono::seconds(100)};

}  // namespace

TEST(FrameTiming, EveryFrameRestsForWhatIsLeftOfItsSixtiethWhateverTheStep) {
    struct Case {
        const char* name;
        std::optional<double> fixedDelta;
        bool measured;
    };
    // The step settings decide what BeginFrame returns; the rest expected below is the same for
    // all three.
    const Case cases[] = {
        {"fixed step, window", 0.02, true}, {"measured", std::nullopt, true}, {"default step", std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTiming timing(c.fixedDelta, c.measured);
        // Long after the start, as in a run of many frames: the rest counts from this frame's start.
        for (auto start : {T0, T0 + std::chrono::seconds(30), T0 + std::chrono::seconds(30) + milliseconds(17)}) {
            (void)timing.BeginFrame(start);
            EXPECT_EQ(timing.RestAfterFrame(start + milliseconds(4)), FrameTiming::TARGET_FRAME - milliseconds(4));
        }
        // The last frame began at 30.017 s, so 31 s is 983 ms into it, and the rest stops at zero
        // instead of going negative.
        EXPECT_EQ(timing.RestAfterFrame(T0 + std::chrono::seconds(31)), FrameTiming::Clock::duration::zero())
            << "a frame that took longer than its share does not rest";
    }
}

TEST(FrameTiming, AFrameAdvancesByTheFixedStepTheTimeThatPassedOrTheDefault) {
    FrameTiming fixed(0.02, true);
    EXPECT_DOUBLE_EQ(fixed.BeginFrame(T0), 0.02);
    // Half a second passed, yet the fixed step wins even with measuring on.
    EXPECT_DOUBLE_EQ(fixed.BeginFrame(T0 + milliseconds(500)), 0.02);

    FrameTiming measured(std::nullopt, true);
    EXPECT_DOUBLE_EQ(measured.BeginFrame(T0), FrameTiming::DEFAULT_DELTA) << "the first frame has nothing to measure";
    EXPECT_DOUBLE_EQ(measured.BeginFrame(T0 + milliseconds(25)), 0.025);
    // The same time twice measures zero, which gives the default step instead of a frame that
    // advances nothing.
    EXPECT_DOUBLE_EQ(measured.BeginFrame(T0 + milliseconds(25)), FrameTiming::DEFAULT_DELTA)
        << "a clock that stood still";

    FrameTiming headless(std::nullopt, false);
    (void)headless.BeginFrame(T0);
    // With measuring off the 3 ms that passed are ignored.
    EXPECT_DOUBLE_EQ(headless.BeginFrame(T0 + milliseconds(3)), FrameTiming::DEFAULT_DELTA);
}
