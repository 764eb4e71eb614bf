// The online elevator's screens drawn by the executable in a window under Xvfb, each entered through
// the state machine: the choice with the coins, the green public ride, the amber private ride, the
// key field holding its placeholder and the blue join; the private ride's key on its light box with
// the purple copy and the green start; the version at the foot of both; back home, the reason a
// ride ended in gold on its card, taken before the statistics follow a second later.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool Coin(Rgb p) { return p.r > 180 && p.g > 110 && p.b < 90; }
bool Green(Rgb p) { return p.g > 150 && p.r < 90 && p.b > 80 && p.b < 140; }
bool Amber(Rgb p) { return p.r > 220 && p.g > 130 && p.g < 180 && p.b < 80; }
bool Blue(Rgb p) { return p.b > 190 && p.r < 100 && p.g > 100 && p.g < 150; }
bool Purple(Rgb p) { return p.r > 120 && p.r < 170 && p.g < 120 && p.b > 200; }
bool Light(Rgb p) { return std::min({p.r, p.g, p.b}) > 225; }
bool Ink(Rgb p) { return p.Luminance() < 60; }
bool Gold(Rgb p) { return p.r > 220 && p.g > 160 && p.g < 215 && p.b < 80; }
bool White(Rgb p) { return std::min({p.r, p.g, p.b}) > 235; }
bool Card(Rgb p) { return p.Luminance() < 28; }
bool Caption(Rgb p) { return p.Luminance() > 90; }

// Fractions of the portrait window, which shows the whole 720 x 1280 panel.
const std::vector<SceneShot> SHOTS = {
    {"ElevatorSelectScreen",
     {{"the coin by the count", {0.07, 0.045, 0.11, 0.065}, Coin, 0.5},
      {"the green public ride", {0.68, 0.47, 0.85, 0.50}, Green},
      {"the amber private ride", {0.30, 0.615, 0.62, 0.63}, Amber},
      {"the key field's light box", {0.80, 0.74, 0.87, 0.78}, Light},
      {"the placeholder in it", {0.13, 0.75, 0.76, 0.77}, Ink, 0.1},
      {"the blue join", {0.60, 0.84, 0.85, 0.87}, Blue},
      {"the version at the foot", {0.3, 0.955, 0.7, 0.97}, Caption, 0.05}}},
    {"ElevatorKeyScreen",
     {{"the lock's gold body", {0.44, 0.185, 0.47, 0.195}, Gold},
      {"the key's light box", {0.12, 0.38, 0.19, 0.42}, Light},
      {"the key written in it", {0.22, 0.385, 0.78, 0.41}, Ink, 0.1},
      {"the purple copy", {0.65, 0.48, 0.85, 0.52}, Purple},
      {"the green start", {0.65, 0.59, 0.85, 0.63}, Green},
      {"the version at the foot", {0.3, 0.955, 0.7, 0.97}, Caption, 0.05}}},
    {"MpExitReasonScreen",
     {{"the players on the card", {0.45, 0.37, 0.49, 0.40}, White, 0.6},
      {"the reason in gold", {0.23, 0.455, 0.77, 0.49}, Gold, 0.15},
      {"the dark card under it", {0.08, 0.40, 0.15, 0.55}, Card}}},
};

}  // namespace

TEST(ElevatorScreensScreenshot, TheChoiceTheKeyAndTheExitReasonShowWhatMatters) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the elevator screens were not checked";
    ExpectPortraitScenes("elevator-shot", SHOTS, "--frames 35 --fixed-dt 0.02");
}
