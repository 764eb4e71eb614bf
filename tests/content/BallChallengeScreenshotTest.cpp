// The ball challenge drawn by the executable in a window under Xvfb: the ball on the tiled road with
// the stop button and both sticks over it, and the fail screen after the ball rolls off the bend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

// Has the built executable play a scenario under xvfb-run and judges the resulting picture by
// colour. Each test hands its shot to ExpectProbesHold with named rectangles, each paired with one
// of the colour predicates below and a share between 0 and 1. The predicates use loose channel
// limits instead of exact colours, and without xvfb-run on the path the tests skip rather than
// fail.
bool White(Rgb p) { return std::min({p.r, p.g, p.b}) > 215; }
bool BallBlue(Rgb p) { return p.b > 120 && p.r < 90 && p.b > p.g; }
// Blue must be under 190 and also more than 30 below green, which keeps white and grey out: (230,
// 220, 180) passes since 210 < 220, but (220, 200, 175) fails since 205 is not below 200.
bool Tile(Rgb p) { return p.r > 200 && p.g > 190 && p.b < 190 && p.b + 30 < p.g; }
bool StopRed(Rgb p) { return p.r > 140 && p.g < 90 && p.b < 90; }
bool Card(Rgb p) { return std::max({p.r, p.g, p.b}) < 50; }
bool ContinueGreen(Rgb p) { return p.g > 140 && p.r < 100 && p.g > p.b + 30; }
bool Coin(Rgb p) { return p.r > 190 && p.g > 140 && p.b < 90; }

TEST(BallChallengeScreenshot, TheBallOnTheRoadUnderTheStopButtonAndTheSticks) {
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the ball challenge was not checked";
    const ShotFolder folder("ball-view");
    auto shot =
        folder.Take("view", "--frames 150 --fixed-dt 0.02 --scenario tests/e2e/scenarios/BallChallengeView.json");
    ASSERT_TRUE(shot);
    ExpectProbesHold(*shot, {{"the blue ball in the middle", {0.42, 0.56, 0.58, 0.63}, BallBlue, 0.8},
                             {"the road's tiles ahead", {0.35, 0.36, 0.65, 0.40}, Tile, 0.7},
                             {"the red stop button", {0.76, 0.75, 0.775, 0.78}, StopRed, 0.8},
                             {"the left stick's knob", {0.145, 0.905, 0.165, 0.92}, White, 0.9},
                             {"the right stick's knob", {0.835, 0.905, 0.855, 0.92}, White, 0.9}});
}

TEST(BallChallengeScreenshot, OffTheTrackTheFailScreenOffersTheContinueAndShowsTheCoins) {
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the fail screen was not checked";
    const ShotFolder folder("ball-fail");
    // 700 steps of 0.02 s give the scenario 14 s of game time, against 3 s for the view above.
    auto shot =
        folder.Take("fail", "--frames 700 --fixed-dt 0.02 --scenario tests/e2e/scenarios/BallChallengeFall.json");
    ASSERT_TRUE(shot);
    ExpectProbesHold(*shot, {{"the dark card", {0.08, 0.45, 0.14, 0.5}, Card, 0.9},
                             {"the green continue button", {0.62, 0.53, 0.66, 0.545}, ContinueGreen, 0.9},
                             {"a coin by the count", {0.755, 0.05, 0.77, 0.06}, Coin, 0.5}});
}

}  // namespace
