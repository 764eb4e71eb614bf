// The executable's --screenshot of the story under Xvfb, from the main scene started with it
// ("Story"): the intro comic's first page, an inked sheet of two panels (the tower against the sky,
// the new hire waving at its door) with its narration box, the speech balloon and the Next button;
// and the prologue's reduced in-run display over its lit office level, the new hire before the
// machine.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool White(Rgb p) { return p.r > 235 && p.g > 235 && p.b > 235; }
bool Ink(Rgb p) { return p.Luminance() < 45; }
bool Yellow(Rgb p) { return p.r > 220 && p.g > 190 && p.b < 130; }
bool Sky(Rgb p) { return p.b > 220 && p.g > 180 && p.r < 180; }
bool Slate(Rgb p) { return p.b > p.r + 15 && p.Luminance() > 35 && p.Luminance() < 110; }
bool Cream(Rgb p) { return p.r > 215 && p.g > 205 && p.b > 185 && p.r - p.b < 40; }
bool Blue(Rgb p) { return p.b > p.r + 90 && p.b > 150; }
bool Green(Rgb p) { return p.g > p.r + 60 && p.g > p.b + 30; }
bool Red(Rgb p) { return p.r > 180 && p.g < 90 && p.b < 90; }
bool Gold(Rgb p) { return p.r > 200 && p.g > 150 && p.b < 100; }
bool Warm(Rgb p) { return p.r > 200 && p.r - p.b > 60; }
bool Light(Rgb p) { return p.Luminance() > 150; }
// The level's floor under its lamps: lit, neither black nor blown out.
bool LitFloor(Rgb p) { return p.Luminance() > 110 && p.Luminance() < 250 && p.b >= p.r; }

const std::vector<Probe> COMIC_PAGE = {
    {"the sky of the top panel", {0.06, 0.30, 0.26, 0.37}, Sky},
    {"the tower's door at its foot", {0.47, 0.4, 0.53, 0.415}, Slate},
    {"the ink of the top panel's frame", {0.1, 0.4895, 0.9, 0.4915}, Ink},
    {"the paper between the panels", {0.1, 0.496, 0.9, 0.502}, Cream},
    {"the narration box in yellow", {0.08, 0.05, 0.62, 0.1}, Yellow, 0.5},
    {"its words in ink", {0.1, 0.055, 0.55, 0.095}, Ink, 0.05},
    {"the speech balloon", {0.5, 0.58, 0.7, 0.62}, White, 0.6},
    {"its words in ink", {0.1, 0.57, 0.7, 0.62}, Ink, 0.05},
    {"the new hire's paper body", {0.68, 0.782, 0.74, 0.8}, Cream},
    {"its blue band", {0.7, 0.765, 0.74, 0.772}, Blue, 0.6},
    {"its blue cap", {0.73, 0.65, 0.79, 0.665}, Blue, 0.6},
    {"the green Next button", {0.68, 0.915, 0.7, 0.935}, Green},
};

const std::vector<Probe> PROLOGUE_DISPLAY = {
    {"the heart on the status card", {0.075, 0.04, 0.105, 0.055}, Red, 0.5},
    {"the stamina bar", {0.08, 0.076, 0.28, 0.081}, Gold, 0.8},
    {"the machines count's gear", {0.49, 0.05, 0.53, 0.07}, Warm, 0.3},
    {"the machines count", {0.57, 0.045, 0.66, 0.075}, Light, 0.1},
    {"the run button", {0.6, 0.78, 0.63, 0.82}, Blue, 0.5},
    {"the left stick's knob", {0.14, 0.905, 0.16, 0.915}, Light},
    {"the lit floor of the machine room", {0.1, 0.5, 0.3, 0.55}, LitFloor, 0.7},
    {"the new hire's blue cap before the machine", {0.44, 0.435, 0.56, 0.455}, Blue, 0.6},
};

}  // namespace

TEST(StoryScreenshot, TheIntroComicsFirstPageIsAnInkedSheetWithItsWords) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the comic page was not checked";
    // The balloon has eased in by frame 30 (0.6 s).
    ExpectPortraitScreenshot("story-comic", "--scene Story --frames 30 --fixed-dt 0.02", COMIC_PAGE);
}

TEST(StoryScreenshot, ThePrologueShowsItsReducedDisplayOverTheLitLevel) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the prologue display was not checked";
    // The intro read, the first camera flight and hint over: the player has the new hire in hand.
    ExpectPortraitScreenshot("story-prologue",
                             "--scene Story --fixed-dt 0.2 --frames 62 --scenario "
                             "tests/engine/render/scenarios/ToThePrologue.json",
                             PROLOGUE_DISPLAY);
}
