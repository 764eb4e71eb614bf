// The day's task on screen, drawn by the executable under Xvfb on a pinned day whose task is to
// finish the Museum five times: the star claim of the task done ("ClaimStarsScreen": the gold star
// in its badge, the Museum's columns beside the count, the gold plain claim and the green doubled
// one with its coin), and the older lobby display over the hub with the task done
// ("OldLobbyScreen": the gold Cup and the green claim at the top left over the hub, the Run button
// and the sticks).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

constexpr const char* MUSEUM_DAY = "HALVANE_CLOCK=1808215200 ";

bool Gold(Rgb p) { return p.r > 210 && p.g > 130 && p.g < 220 && p.b < 90; }
bool Coin(Rgb p) { return p.r > 170 && p.g > 100 && p.b < 80; }
bool Green(Rgb p) { return p.g > 130 && p.g > p.r + 60 && p.g > p.b + 20; }
bool Blue(Rgb p) { return p.b > 170 && p.r < 100 && p.b > p.g + 40; }
bool Light(Rgb p) { return std::min({p.r, p.g, p.b}) > 190; }
bool White(Rgb p) { return p.r > 220 && p.g > 220 && p.b > 220; }
bool Night(Rgb p) { return p.Luminance() < 50 && p.b > p.r + 15; }

// Fractions of the portrait window.
const std::vector<Probe> CLAIM = {
    {"the gold star in its badge", {0.485, 0.325, 0.515, 0.35}, Gold},
    {"the Museum's columns beside the count", {0.585, 0.52, 0.62, 0.545}, Light, 0.3},
    {"the gold plain claim", {0.1, 0.81, 0.3, 0.83}, Gold},
    {"the green doubled claim", {0.1, 0.9, 0.25, 0.92}, Green},
    {"the coin of its price", {0.6, 0.905, 0.62, 0.918}, Coin, 0.4},
    {"the night-blue backdrop between", {0.1, 0.6, 0.9, 0.7}, Night},
};
const std::vector<Probe> OLD_LOBBY = {
    {"the gold Cup button, top left", {0.25, 0.04, 0.27, 0.06}, Gold},
    {"the green claim under it", {0.05, 0.11, 0.06, 0.14}, Green},
    {"the claim's right end", {0.38, 0.11, 0.42, 0.14}, Green, 0.6},
    {"the blue Run button", {0.64, 0.775, 0.67, 0.79}, Blue, 0.8},
    {"the left stick's knob", {0.145, 0.905, 0.165, 0.915}, White},
};

}  // namespace

TEST(DailyTaskScreenshot, TheStarClaimAndTheOlderLobbyDisplayWithTheDaysTaskDone) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the daily task's screens were not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("daily-task-shot");

    auto claim = folder.Take("claim", "--fixed-dt 0.02 --frames 30 --scene ClaimStarsScreen", MUSEUM_DAY);
    ASSERT_TRUE(claim);
    EXPECT_LT(claim->width(), claim->height()) << "a portrait window";
    ExpectProbesHold(*claim, CLAIM);

    auto lobby = folder.Take("lobby", "--fixed-dt 0.02 --frames 60 --scene OldLobbyScreen",
                             std::string("HALVANE_SEED=1 ") + MUSEUM_DAY);
    ASSERT_TRUE(lobby);
    ExpectProbesHold(*lobby, OLD_LOBBY);
}
