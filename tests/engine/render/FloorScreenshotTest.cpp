// The executable's --screenshot of a started floor under Xvfb: the main scene gone straight into a ride
// shows the first run's museum from above the elevator, its carpet and marble floor at the bottom of the
// picture, the gallery's walls above them and the sky over the far rooms, the right way up.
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
bool Marble(Rgb p) {
    const int low = std::min({p.r, p.g, p.b}), high = std::max({p.r, p.g, p.b});
    return low > 185 && high - low < 40;
}
// The ivory walls take the warm light: red above blue.
bool Ivory(Rgb p) { return p.r > p.b + 12 && p.Luminance() > 120 && p.Luminance() < 235; }
// The sky's horizon is a cool pale grey: blue above red, and no wall's warmth.
bool Sky(Rgb p) { return p.b > p.r + 8 && p.Luminance() > 140 && p.Luminance() < 230; }

// The in-run display is drawn over the floor: the probes keep clear of its boxes, sticks and buttons
// and of the theme's name that is shown a second into the floor.
const std::vector<Probe> PROBES = {
    {"the carpet across the doorway at the bottom edge", {0.05, 0.975, 0.3, 0.99}, CarpetRed, 0.9},
    {"the carpet runner down the first room", {0.46, 0.87, 0.54, 0.92}, CarpetRed, 0.9},
    {"the marble floor beside the runner", {0.64, 0.93, 0.72, 0.955}, Marble, 0.9},
    {"the ivory wall across the first room's far side", {0.1, 0.545, 0.9, 0.56}, Ivory},
    {"the sky over the far rooms", {0.1, 0.14, 0.9, 0.22}, Sky},
};

}  // namespace

TEST(FloorScreenshot, AStartedFloorShowsItsFloorWallsAndSky) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the floor screenshot was not checked";
    ASSERT_TRUE(std::filesystem::exists(Binary()))
        << "no executable at " << Binary() << " (build it, or set HALVANE_BINARY)";
    auto dir = std::filesystem::temp_directory_path() / ("halvane-floor-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto png = dir / "Floor.png";
    // A fixed seed lays the same floor and fills it the same way every time.
    std::string command = ScreenshotCommand(std::string("HALVANE_SEED=7 ") + UNDER_XVFB,
                                            "--frames 60 --fixed-dt 0.02 --scene Floor", png, dir / "profile");
    ASSERT_TRUE(Succeeded(std::system(command.c_str()))) << command;
    auto shot = Engine::Texture::FromPngFile(png.string());
    ASSERT_TRUE(shot) << "no readable PNG at " << png;
    EXPECT_EQ(FailedProbes(*shot, PROBES), std::vector<std::string>{});
    EXPECT_NE(FailedProbes(*UpsideDown(*shot), PROBES), std::vector<std::string>{})
        << "the probes tell an upside-down frame";
    std::filesystem::remove_all(dir);
}
