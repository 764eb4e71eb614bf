// The executable's --screenshot of a new player's first steps under Xvfb: the tutorial level played
// on to the warning about the altered employee (the hint's card with its line and button, the
// employee in the opened doorway under the red warning lamps, the way back laid on the lab floor),
// and the lobby's first-visit hint over the flight's view of the run elevator and its sign.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool CardNavy(Rgb p) { return p.Luminance() < 45 && p.b >= p.r; }
bool White(Rgb p) { return std::min({p.r, p.g, p.b}) > 215; }
bool ButtonGreen(Rgb p) { return p.g > 150 && p.r < 120 && p.b < 140; }
bool EmployeeHide(Rgb p) { return p.Luminance() < 75; }
bool LampRed(Rgb p) { return p.r > 150 && p.g < 90 && p.b < 90; }
bool Ribbon(Rgb p) { return p.g > p.r + 50 && p.g > 120; }
bool LabTile(Rgb p) { return p.b > p.r + 10 && p.Luminance() > 50 && p.Luminance() < 150; }
bool SignOrange(Rgb p) { return p.r > 150 && p.g > 90 && p.g < 190 && p.b < 110; }
bool PadGreen(Rgb p) { return p.g > p.r + 40 && p.g > p.b + 20; }
bool Tile(Rgb p) {
    return std::min({p.r, p.g, p.b}) > 140 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 25;
}

const std::vector<Probe> HINT_CARD = {
    {"the hint's card", {0.07, 0.25, 0.2, 0.3}, CardNavy, 0.85},
};

const std::vector<Probe> WARNING = {
    {"the Got it button under three lines", {0.27, 0.34, 0.34, 0.38}, ButtonGreen, 0.8},
    {"the warning's line", {0.23, 0.18, 0.77, 0.29}, White, 0.08},
    {"the employee in the opened doorway", {0.52, 0.47, 0.6, 0.54}, EmployeeHide, 0.3},
    {"a red warning lamp by the doorway", {0.67, 0.488, 0.69, 0.5}, LampRed, 0.6},
    {"the way back on the floor", {0.1, 0.967, 0.4, 0.978}, Ribbon, 0.5},
    {"the lab's tiled floor", {0.1, 0.68, 0.4, 0.8}, LabTile, 0.8},
};

const std::vector<Probe> LOBBY_HINT = {
    {"the Got it button under two lines", {0.27, 0.30, 0.34, 0.34}, ButtonGreen, 0.8},
    {"the hint's line", {0.17, 0.18, 0.83, 0.25}, White, 0.08},
    {"the run elevator's sign", {0.2, 0.49, 0.62, 0.525}, SignOrange, 0.15},
    {"a pad inside the open car", {0.33, 0.742, 0.45, 0.755}, PadGreen, 0.5},
    {"the hub's tiled floor", {0.03, 0.9, 0.15, 0.92}, Tile, 0.6},
};

}  // namespace

TEST(OnboardingScreenshot, TheTutorialsWarningAndTheLobbysFirstHintShowWhatTheyPointAt) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the onboarding screenshots were not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("onboarding-shot");
    // Fixed seeds and steps, so that the script and the flight stand at the same point every time.
    const auto shoot = [&folder](const std::string& scene, int frames) {
        return folder.Take(scene, "--frames " + std::to_string(frames) + " --fixed-dt 0.02 --scene " + scene,
                           "HALVANE_SEED=2 ");
    };

    auto warning = shoot("TutorialWarning", 200);
    ASSERT_TRUE(warning);
    ExpectProbesHold(*warning, Join(HINT_CARD, WARNING));

    auto lobby = shoot("LobbyFirstVisit", 175);
    ASSERT_TRUE(lobby);
    ExpectProbesHold(*lobby, Join(HINT_CARD, LOBBY_HINT));
    EXPECT_NE(FailedProbes(*lobby, WARNING), std::vector<std::string>{}) << "the probes tell the two apart";
}
