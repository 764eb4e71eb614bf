// The executable's --screenshot of the hint overlay and the loading screen under Xvfb, each over the
// lab corridor ("HintScreen", "LoadingScreen"): the hint's line in white on its dark card under the
// bulb, its green button, and the corridor still in view below; the loading screen's name and its
// three marks on an opaque backdrop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool White(Rgb p) { return p.r > 235 && p.g > 235 && p.b > 235; }
bool Yellow(Rgb p) { return p.r > 220 && p.g > 190 && p.b < 140; }
bool Green(Rgb p) { return p.g > p.r + 60 && p.g > p.b + 30; }
bool Gold(Rgb p) { return p.r > 230 && p.g > 170 && p.g < 225 && p.b < 90; }
bool Amber(Rgb p) { return p.r > 180 && p.g > 110 && p.g < 190 && p.b < 80; }
bool Purple(Rgb p) { return p.r > 150 && p.b > 190 && p.g < 160; }
bool Orange(Rgb p) { return p.r > 220 && p.g > 150 && p.g < 200 && p.b < 110; }
bool Dark(Rgb p) { return p.Luminance() < 40; }
// The corridor's floor under the overlay's light dim: neither covered nor blacked out.
bool DimmedFloor(Rgb p) { return p.Luminance() > 55 && p.Luminance() < 140; }

// Fractions of the portrait window, which shows the whole 720 x 1280 design.
const std::vector<SceneShot> SHOTS = {
    {"HintScreen",
     {
         {"the line's words in white across the card", {0.15, 0.19, 0.85, 0.29}, White, 0.08},
         {"the bulb's glass on the card's top edge", {0.49, 0.105, 0.51, 0.115}, Yellow},
         {"the green Got it button", {0.28, 0.35, 0.32, 0.37}, Green},
         {"the dark card beside the button", {0.09, 0.35, 0.19, 0.37}, Dark},
         {"the corridor's floor in view below", {0.1, 0.72, 0.3, 0.78}, DimmedFloor},
     }},
    {"LoadingScreen",
     {
         {"the opaque backdrop over the corridor", {0.1, 0.1, 0.9, 0.2}, Dark},
         {"the backdrop where the floor would show", {0.1, 0.75, 0.9, 0.85}, Dark},
         {"the game's name in gold", {0.2, 0.37, 0.8, 0.4}, Gold, 0.2},
         {"the oil drop", {0.265, 0.535, 0.28, 0.55}, Amber},
         {"the mind", {0.46, 0.515, 0.475, 0.525}, Purple, 0.6},
         {"the gear's ring round its hole", {0.745, 0.524, 0.752, 0.532}, Orange},
     }},
};

}  // namespace

TEST(OverlaysScreenshot, TheHintAndTheLoadingScreenAreDrawnOverTheView) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the hint and loading screens were not checked";
    // 0.8 s of game time: the hint's card has fallen into place, well before it closes itself.
    ExpectPortraitScenes("overlay-shots", SHOTS, "--frames 40 --fixed-dt 0.02");
}
