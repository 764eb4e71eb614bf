// The executable's --screenshot of a started floor under Xvfb: the main scene gone straight into a ride
// shows the run's character from behind, standing in the elevator car, and the first run's museum
// ahead of it: the carpet runner and the gallery's walls, the right way up.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool CarpetRed(Rgb p) { return p.r > 180 && p.g < 90 && p.b < 100; }
// Rollie's cap: a clear blue.
bool CapBlue(Rgb p) { return p.b > p.r + 90 && p.b > 180; }
// The elevator car's floor: a cool light grey.
bool CarFloor(Rgb p) { return p.b > p.r + 15 && p.Luminance() > 140 && p.Luminance() < 200; }
// The gallery's walls take the warm light: red above blue.
bool Ivory(Rgb p) { return p.r > p.b + 12 && p.Luminance() > 120 && p.Luminance() < 235; }

// The in-run display is drawn over the floor: the probes keep clear of its boxes, sticks and buttons
// and of the theme's name that is shown a second into the floor.
const std::vector<Probe> PROBES = {
    {"the character's cap in the middle of the view", {0.45, 0.43, 0.55, 0.46}, CapBlue},
    {"the carpet runner ahead of the character", {0.47, 0.24, 0.53, 0.26}, CarpetRed},
    {"the elevator car's floor beside the character", {0.03, 0.70, 0.18, 0.76}, CarFloor},
    {"the gallery wall beside the first doorway", {0.13, 0.19, 0.17, 0.21}, Ivory, 0.8},
};

}  // namespace

TEST(FloorScreenshot, AStartedFloorShowsTheCharacterInTheElevatorAndTheRoomAhead) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the floor screenshot was not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("floor-shot");
    // A fixed seed lays the same floor and fills it the same way every time.
    auto shot = folder.Take("Floor", "--frames 60 --fixed-dt 0.02 --scene Floor", "HALVANE_SEED=7 ");
    ASSERT_TRUE(shot);
    ExpectProbesHold(*shot, PROBES);
}
