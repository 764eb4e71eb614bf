// The executable's --screenshot of the run's overlay and end screens under Xvfb, each entered
// through the state machine over the lab corridor ("MachineScreen", "DeathScreen", "WinScreen",
// "VendingScreen"): each screen's buttons, badge, counters and icons where its document puts them,
// in their colours, the right way up, and the vending preview's item inside the screen's frame.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool Red(Rgb p) { return p.r > 190 && p.g < 120 && p.b < 120; }
bool Gold(Rgb p) { return p.r > 230 && p.g > 170 && p.g < 225 && p.b < 90; }
bool Amber(Rgb p) { return p.r > 180 && p.g > 110 && p.g < 190 && p.b < 80; }
bool Yellow(Rgb p) { return p.r > 200 && p.g > 150 && p.b < 110; }
bool PaleYellow(Rgb p) { return p.r > 240 && p.g > 200 && p.b > 90 && p.b < 215; }
bool Green(Rgb p) { return p.g > p.r + 60 && p.g > p.b + 30; }
bool Blue(Rgb p) { return p.b > 200 && p.r < 90 && p.g > 100 && p.g < 150; }
bool Purple(Rgb p) { return p.r > 120 && p.b > 200 && p.g < 110; }
bool Orange(Rgb p) { return p.r > 200 && p.g > 120 && p.g < 170 && p.b < 60; }
bool Lavender(Rgb p) { return p.r > 225 && p.g > 225 && p.b > 240; }
bool White(Rgb p) { return p.r > 240 && p.g > 240 && p.b > 240; }
// A dark card or veil over the light corridor floor.
bool Veiled(Rgb p) { return p.Luminance() > 55 && p.Luminance() < 110; }
// The death veil: dark with red ahead of blue and green.
bool DarkRed(Rgb p) { return p.Luminance() < 60 && p.r > p.g + 15 && p.r > p.b; }
// The vending shelf's back wall: dark teal.
bool Teal(Rgb p) { return p.Luminance() < 90 && p.b > p.r + 30 && p.g > p.r + 20; }

// Fractions of the portrait window, which shows the whole 720 x 1280 design.
const std::vector<SceneShot> SHOTS = {
    {"MachineScreen",
     {
         {"Exit's red face, top right", {0.895, 0.034, 0.905, 0.042}, Red},
         {"the A badge's gold face", {0.415, 0.245, 0.425, 0.255}, Gold},
         {"its dark rim", {0.49, 0.158, 0.51, 0.162}, Amber},
         {"the A in white", {0.428, 0.198, 0.432, 0.202}, White, 0.6},
         {"the burst's glow round the badge", {0.355, 0.195, 0.365, 0.205}, PaleYellow},
         {"the bonus's oil drop", {0.375, 0.354, 0.379, 0.36}, Amber},
         {"the counter banner's trophy, right", {0.675, 0.458, 0.685, 0.468}, Gold},
         {"the tap hint's card over the floor, right of its words", {0.93, 0.868, 0.94, 0.878}, Veiled},
     }},
    {"DeathScreen",
     {
         {"the view darkened red", {0.15, 0.12, 0.25, 0.18}, DarkRed},
         {"the ghost, between its eyes", {0.49, 0.27, 0.51, 0.3}, Lavender},
         {"the green Respawn button", {0.62, 0.52, 0.66, 0.6}, Green},
         {"the coin of its price", {0.745, 0.556, 0.755, 0.566}, Gold, 0.6},
         {"the coin counter's coin, top right", {0.755, 0.05, 0.765, 0.06}, Gold, 0.6},
         {"the green Plus beside it", {0.89, 0.044, 0.897, 0.05}, Green},
     }},
    {"WinScreen",
     {
         {"the trophy", {0.495, 0.245, 0.505, 0.255}, Gold},
         {"the orange Next floor button", {0.75, 0.49, 0.85, 0.51}, Orange},
         {"the purple ad button", {0.66, 0.59, 0.75, 0.63}, Purple},
         {"its red x2 badge, jiggling", {0.826, 0.563, 0.834, 0.571}, Red, 0.4},
         {"the blue Save button", {0.68, 0.69, 0.74, 0.71}, Blue},
         {"the oil drop on Save", {0.815, 0.722, 0.825, 0.732}, Amber},
     }},
    {"VendingScreen",
     {
         {"the banana in the frame", {0.48, 0.445, 0.52, 0.455}, Yellow},
         {"the shelf's back wall above it", {0.45, 0.29, 0.55, 0.31}, Teal},
         {"the orange Prev button, left", {0.062, 0.425, 0.07, 0.435}, Orange},
         {"the orange Next button, right", {0.926, 0.425, 0.934, 0.435}, Orange},
         {"the oil counter's drop, top", {0.575, 0.05, 0.585, 0.06}, Amber, 0.6},
         {"the orange pay-by-oil button", {0.085, 0.87, 0.1, 0.885}, Amber},
         {"the green pay-by-coin button", {0.42, 0.87, 0.44, 0.885}, Green},
         {"the purple pay-by-ad button", {0.88, 0.875, 0.9, 0.885}, Purple},
     }},
};

}  // namespace

TEST(RunScreensScreenshot, EachScreenIsDrawnOverTheView) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the run's screens were not checked";
    // 0.8 s of game time: the cards have fallen into place and the pop-ups are up.
    ExpectPortraitScenes("run-shots", SHOTS, "--frames 40 --fixed-dt 0.02");
}
