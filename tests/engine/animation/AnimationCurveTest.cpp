// Authored curves: values at keys, Hermite interpolation between them, clamping outside.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/AnimationCurve.h"

using namespace Engine;

namespace {

TEST(AnimationCurve, ValuesAtKeysAndBetweenThem) {
    // A hump: up from 0 with slope 2, flat at the top, down to 0 arriving with slope -1.
    const AnimationCurve hump({{0, 0, 0, 2}, {1, 1, 0, 0}, {3, 0, -1, 0}});
    // Each row holds its curve by reference, so the curves are declared before the table and must
    // outlive it.
    struct Case {
        const char* what;
        const AnimationCurve& curve;
        float t, expected;
    };
    // Arguments run start time, start value, end time, end value: from 2 at time 0 to 4 at time 1.
    const AnimationCurve linear = AnimationCurve::Linear(0, 2, 1, 4);
    // With both tangents flat the Hermite form reduces to 3s² - 2s³. At s = 0.25 that is 0.1875 -
    // 0.03125 = 0.15625 of the rise from 2 to 4.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 2, 1, 4);
    const Case cases[] = {
        {"linear start", linear, 0, 2},
        {"linear middle", linear, 0.5f, 3},
        {"linear quarter", linear, 0.25f, 2.5f},
        {"linear end", linear, 1, 4},
        {"ease start", ease, 0, 2},
        {"ease middle", ease, 0.5f, 3},
        {"ease quarter, slow start", ease, 0.25f, 2 + 2 * 0.15625f},
        {"ease end", ease, 1, 4},
        {"hump keys", hump, 1, 1},
        {"hump last key", hump, 3, 0},
        // Hermite on [0, 1]: h10 * span * 2 + h01 * 1 at s = 0.5 is 0.125 * 2 + 0.5.
        {"hump first half", hump, 0.5f, 0.75f},
        // On [1, 3], span 2: h01 * 0 + h00 * 1 + h11 * 2 * -1 at s = 0.5 is 0.5 + 0.25.
        {"hump second half", hump, 2, 0.75f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, TangentsAreTheSlopesAtTheKeys) {
    // The third number of a key is the slope arriving at it, the fourth the slope leaving it.
    const AnimationCurve curve({{0, 0, 0, 2}, {1, 1, -3, 0}});
    const float h = 1e-3f;
    // A one-sided difference reads the slope just inside the key. The curve here is -3s³ + 2s² +
    // 2s, so the step of 0.001 gives about 2.002 at the start and -2.993 at the end, which the
    // tolerances allow for.
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0)) / h, 2.0f, 0.01f);
    EXPECT_NEAR((curve.Evaluate(1) - curve.Evaluate(1 - h)) / h, -3.0f, 0.02f);
    // Ease-in-out starts and ends flat.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR((ease.Evaluate(h) - ease.Evaluate(0)) / h, 0.0f, 0.01f);
}

TEST(AnimationCurve, OutsideTheKeysTheEndValuesHold) {
    const AnimationCurve curve = AnimationCurve::Linear(0.2f, 5, 0.8f, 7);
    struct Case {
        float t, expected;
    };
    // NaN compares false with every key time, so it needs a defined answer: the first key's value.
    for (const Case& c : {Case{-10, 5}, Case{0.2f, 5}, Case{0.8f, 7}, Case{1, 7}, Case{1e9f, 7},
                          Case{std::numeric_limits<float>::quiet_NaN(), 5}})
        EXPECT_EQ(curve.Evaluate(c.t), c.expected) << c.t;
    // A curve with no keys reads as 0, and a single key holds its value at any time.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve({{0.5f, 3, 0, 0}}).Evaluate(0.9f), 3.0f);
}

TEST(AnimationCurve, AnInfiniteTangentIsAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    // The infinite slope leaving the first key holds its value of 1 right up to the next key's
    // time, with no blend between them.
    const AnimationCurve step({{0, 1, 0, inf}, {1, 2, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 2.0f);
}

TEST(AnimationCurve, KeysStayInTimeOrderAndTimesAreUnique) {
    AnimationCurve curve;
    // AddKey returns the index the key landed at. The key at time 0 goes in before the one at time
    // 1, so it gets 0 too.
    EXPECT_EQ(curve.AddKey({1, 10}), 0);
    EXPECT_EQ(curve.AddKey({0, 0}), 0);
    EXPECT_EQ(curve.AddKey({0.5f, 5}), 1);
    // A time already taken, or NaN, is refused with -1 and changes nothing: the middle key keeps
    // its value of 5.
    EXPECT_EQ(curve.AddKey({0.5f, 99}), -1);
    EXPECT_EQ(curve.AddKey({std::numeric_limits<float>::quiet_NaN(), 1}), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[1].value, 5.0f);
    // Keys given out of order to the constructor are sorted too.
    const AnimationCurve built({{1, 1, 0, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(built.keys().front().time, 0.0f);
    EXPECT_NEAR(built.Evaluate(0.5f), 0.5f, 1e-6f);
}

}  // namespace
