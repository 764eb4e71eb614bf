// The executable's --screenshot of the two end-of-ride screens under Xvfb, each entered through the
// state machine at the end of a ride on the fifth floor with 120 oil gathered, taken once the count
// has landed: the banking screen's gold title, the amber card counted down to a single 0, the arrow
// and the green home card showing the three-digit banked total; the lost-oil screen's red title and
// red card counted down to a single 0, the red bar under it and no home card.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool Gold(Rgb p) { return p.r > 240 && p.g > 190 && p.g < 220 && p.b < 80; }
bool Coral(Rgb p) { return p.r > 240 && p.g < 110 && p.b < 110; }
bool White(Rgb p) { return p.r > 235 && p.g > 235 && p.b > 235; }
bool Amber(Rgb p) { return p.r > 200 && p.g > 130 && p.g < 175 && p.b < 60; }
bool AmberCard(Rgb p) { return p.r > 105 && p.r < 140 && p.g > 65 && p.g < 95 && p.b < 30; }
bool GreenCard(Rgb p) { return p.r < 60 && p.g > 95 && p.g < 130 && p.b > 50 && p.b < 85; }
bool RedCard(Rgb p) { return p.r > 110 && p.r < 145 && p.g < 45 && p.b < 55; }
bool Night(Rgb p) { return p.Luminance() < 30; }

// Fractions of the portrait window, which shows the whole 1080 x 1920 design.
const std::vector<Probe> SAVE_PROBES = {
    {"the gold title", {0.27, 0.26, 0.73, 0.30}, Gold, 0.12},
    {"the amber card of the unbanked oil", {0.55, 0.43, 0.8, 0.5}, AmberCard},
    {"its oil drop", {0.28, 0.455, 0.34, 0.48}, Amber, 0.8},
    {"the unbanked oil's number", {0.42, 0.44, 0.49, 0.51}, White, 0.1},
    {"nothing after its one digit", {0.50, 0.44, 0.62, 0.51}, AmberCard},
    {"the arrow down into the home card", {0.49, 0.555, 0.51, 0.575}, White, 0.8},
    {"the green home card", {0.68, 0.65, 0.8, 0.72}, GreenCard},
    {"the banked total's number", {0.42, 0.66, 0.63, 0.71}, White, 0.15},
    {"its third digit", {0.56, 0.66, 0.62, 0.71}, White, 0.15},
    {"the night above", {0.1, 0.05, 0.9, 0.15}, Night},
};
const std::vector<Probe> LOSE_PROBES = {
    {"the red title", {0.35, 0.35, 0.65, 0.39}, Coral, 0.12},
    {"the red card of the lost oil", {0.55, 0.52, 0.8, 0.59}, RedCard},
    {"the lost oil's number", {0.42, 0.54, 0.49, 0.6}, White, 0.1},
    {"nothing after its one digit", {0.50, 0.54, 0.62, 0.6}, RedCard},
    {"the bar under it", {0.3, 0.649, 0.7, 0.653}, Coral},
    {"no home card below", {0.1, 0.68, 0.9, 0.75}, Night},
};

}  // namespace

TEST(BankingScreenshot, TheBankingAndLostOilScreensShowTheCountLanded) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the banking screens were not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("banking-shot");
    struct Shot {
        const char* scene;
        const std::vector<Probe>& probes;
    };
    for (const Shot& shot : {Shot{"SaveOilScreen", SAVE_PROBES}, Shot{"LoseOilScreen", LOSE_PROBES}}) {
        SCOPED_TRACE(shot.scene);
        // 1.2 s of game time: the count ran from 0.5 s to 1 s, and the screen has not moved on yet.
        auto picture = folder.Take(shot.scene, "--frames 60 --fixed-dt 0.02 --scene " + std::string(shot.scene));
        ASSERT_TRUE(picture);
        EXPECT_LT(picture->width(), picture->height()) << "a portrait window";
        ExpectProbesHold(*picture, shot.probes);
    }
}
