// The executable's --screenshot of the in-run display under Xvfb, entered through the state
// machine over a corridor ("PlayScreen"): the status along the top, the pickup and the floor's
// name, the buttons over the right stick, the items over the left one and both knobs, each where
// the document puts it, in its colours, the right way up.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool Red(Rgb p) { return p.r > 190 && p.g < 120 && p.b < 120; }
bool Yellow(Rgb p) { return p.r > 200 && p.g > 150 && p.b < 110; }
bool Amber(Rgb p) { return p.r > 180 && p.g > 110 && p.g < 190 && p.b < 80; }
bool Green(Rgb p) { return p.g > p.r + 60 && p.g > p.b + 30; }
bool Blue(Rgb p) { return p.b > 150 && p.r < 90; }
bool Orange(Rgb p) { return p.r > 150 && p.g > 60 && p.g < 120 && p.b < 60; }
bool White(Rgb p) { return p.r > 215 && p.g > 215 && p.b > 215; }
bool Cream(Rgb p) { return p.r > 195 && p.g > 185 && p.b > 150 && p.b < 235 && p.r > p.b + 20; }
// The empty part of the stamina bar: a light veil over the dark card, neither yellow nor black.
bool Track(Rgb p) { return p.Luminance() > 45 && p.Luminance() < 110 && !Yellow(p); }

// Fractions of the portrait window, which shows the whole 720 x 1280 design.
const std::vector<Probe> PROBES = {
    {"the red heart, top left", {0.085, 0.043, 0.1, 0.052}, Red},
    {"the stamina bar's filled part", {0.07, 0.078, 0.19, 0.082}, Yellow},
    {"the stamina bar's empty part, past 64%", {0.24, 0.078, 0.28, 0.082}, Track},
    {"the oil drop, top right", {0.775, 0.045, 0.785, 0.052}, Amber},
    {"the boost mark's bolt", {0.607, 0.132, 0.613, 0.138}, Yellow, 0.6},
    {"the pickup's oil drop", {0.598, 0.218, 0.606, 0.226}, Amber, 0.7},
    {"the floor's name across the view", {0.3, 0.33, 0.7, 0.37}, Yellow, 0.15},
    {"the green Interact button's rim", {0.765, 0.785, 0.775, 0.795}, Green},
    {"the blue Run button's rim", {0.595, 0.795, 0.605, 0.805}, Blue},
    {"the orange special button's rim", {0.805, 0.665, 0.815, 0.675}, Orange},
    {"the banana item's rim, left", {0.035, 0.635, 0.045, 0.645}, Cream},
    {"its red count badge, right of its number", {0.148, 0.606, 0.158, 0.615}, Red, 0.8},
    {"the left stick's knob", {0.15, 0.905, 0.16, 0.915}, White},
    {"the right stick's knob", {0.835, 0.905, 0.845, 0.915}, White},
};

}  // namespace

TEST(PlayScreenshot, TheInRunDisplayIsDrawnOverTheView) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the in-run display was not checked";
    // 0.8 s of game time: the pop-ups have eased in and none has come down yet.
    ExpectPortraitScreenshot("play-shot", "--frames 40 --fixed-dt 0.02 --scene PlayScreen", PROBES);
}
