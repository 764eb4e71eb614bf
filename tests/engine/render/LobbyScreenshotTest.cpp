// The executable's --screenshot of the lobby hub under Xvfb: the atrium's sign across the top, the lab's
// teal back wall and tiled floor, the wall screen over the run elevator and its sign, the first floor's
// reward holograms, the top floor's padlock and the locked stands' dark cases, the right way up; and the
// same hub with a figure's line in the dialog overlay's speech card along the bottom.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool SignYellow(Rgb p) { return p.r > 190 && p.g > 160 && p.b < 110; }
bool Dark(Rgb p) { return p.Luminance() < 70; }
// Dark blue-grey glass, the hologram inside dimmed.
bool CaseGlass(Rgb p) { return p.Luminance() < 110 && p.b > p.r + 15; }
bool Tile(Rgb p) { return std::min({p.r, p.g, p.b}) > 170; }
bool Teal(Rgb p) { return p.g > p.r + 15 && p.b > p.r + 15 && p.Luminance() > 120 && p.Luminance() < 235; }
bool ScreenBlue(Rgb p) { return p.b > 220 && p.g > 170 && p.r < 140; }
bool Hologram(Rgb p) { return p.g > 190 && p.b > 190 && p.r < 210; }
bool Gold(Rgb p) { return p.r > 180 && p.g > 120 && p.b < 90; }
bool Orange(Rgb p) { return p.r > 200 && p.g > 110 && p.g < 200 && p.b < 110; }
bool Cream(Rgb p) { return p.r > 235 && p.g > 225 && p.b > 190; }
bool Ink(Rgb p) { return p.Luminance() < 90; }
bool NextGreen(Rgb p) { return p.g > 150 && p.r < 120 && p.b < 130; }

const std::vector<Probe> SIGN = {
    {"the sign's yellow letters across the top", {0.3, 0.13, 0.7, 0.17}, SignYellow, 0.12},
    {"the fascia round the sign", {0.04, 0.13, 0.22, 0.17}, Dark, 0.9},
};

const std::vector<Probe> HUB = {
    {"the lab's tiled ground floor", {0.1, 0.82, 0.9, 0.86}, Tile, 0.7},
    {"the teal back wall left of the shaft", {0.13, 0.33, 0.3, 0.45}, Teal, 0.8},
    {"the wall screen over the run elevator", {0.15, 0.5, 0.3, 0.54}, ScreenBlue, 0.6},
    {"the run elevator's sign", {0.07, 0.615, 0.25, 0.63}, Orange, 0.1},
    {"Suk's hologram on the first floor", {0.685, 0.545, 0.715, 0.57}, Hologram, 0.4},
    {"the top floor's padlock", {0.61, 0.275, 0.67, 0.29}, Gold, 0.5},
    {"the dark case of a locked stand on the second floor", {0.675, 0.413, 0.725, 0.425}, CaseGlass, 0.6},
};

const std::vector<Probe> DIALOG = {
    {"the speech card below the line", {0.1, 0.84, 0.6, 0.845}, Cream, 0.95},
    {"the line's letters", {0.12, 0.73, 0.85, 0.82}, Ink, 0.06},
    {"the Next button", {0.68, 0.86, 0.82, 0.87}, NextGreen, 0.6},
};

}  // namespace

TEST(LobbyScreenshot, TheHubShowsItsFloorsElevatorsLocksAndStandsAndAFiguresLineInTheDialog) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the lobby screenshots were not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("lobby-shot");
    // A fixed seed, so that the hub's guide and figure are the same every time.
    const auto shoot = [&folder](const std::string& scene) {
        return folder.Take(scene, "--frames 5 --fixed-dt 0.02 --scene " + scene, "HALVANE_SEED=3 ");
    };

    auto hub = shoot("LobbyHub");
    ASSERT_TRUE(hub);
    const std::vector<Probe> hubProbes = Join(SIGN, HUB);
    ExpectProbesHold(*hub, hubProbes);
    EXPECT_NE(FailedProbes(*hub, DIALOG), std::vector<std::string>{}) << "no dialog over the hub alone";

    auto dialog = shoot("LobbyDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(FailedProbes(*dialog, Join(SIGN, DIALOG)), std::vector<std::string>{})
        << "the card leaves the hub in view above it";
}
