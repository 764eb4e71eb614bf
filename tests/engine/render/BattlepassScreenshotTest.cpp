// The executable's --screenshot of the battle-pass screen under Xvfb, entered through the state
// machine on a profile at level 5 focused on Marco, a reward of that level not owned yet: Marco's
// model on the pass scene's podium behind the screen, the gold
// level badge with a sixth of its bar filled, the strip with the focused card in the middle, the
// reached cards' levels bright and the next level's dimmed, the community links shown from level
// 3, the orange arrows at the strip's ends, and Marco's card with his name in gold over the gold
// Unlock.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool Gold(Rgb p) { return p.r > 230 && p.g > 180 && p.g < 225 && p.b < 100; }
bool NotGold(Rgb p) { return !Gold(p); }
bool Orange(Rgb p) { return p.r > 225 && p.g > 130 && p.g < 180 && p.b < 70; }
bool Red(Rgb p) { return p.r > 200 && p.g < 80 && p.b < 80; }
// Marco's shirt, lit by the stage's key light.
bool Shirt(Rgb p) { return p.r > 170 && p.g < 130 && p.b < 120 && p.r > p.g + 60; }
// The podium's rim in the stage light.
bool Rim(Rgb p) { return p.r > 170 && p.g > 110 && p.b < 90 && p.r > p.b + 100; }

// Fractions of the portrait window, which shows the whole 720 x 1280 design.
const std::vector<Probe> PROBES = {
    {"the gold level badge round its number", {0.06, 0.04, 0.14, 0.08}, Gold, 0.5},
    {"the bar's first sixth filled", {0.19, 0.056, 0.22, 0.062}, Gold, 0.8},
    {"the rest of the bar empty", {0.3, 0.056, 0.5, 0.062}, NotGold},
    {"the focused card's character in the middle", {0.47, 0.58, 0.53, 0.605}, Gold, 0.4},
    {"a reached card's level bright", {0.27, 0.535, 0.33, 0.56}, Gold, 0.1},
    {"the next level's card dimmed", {0.66, 0.535, 0.74, 0.56}, NotGold},
    {"the video link shown", {0.86, 0.27, 0.96, 0.33}, Red, 0.25},
    {"Marco standing on the podium", {0.45, 0.33, 0.55, 0.38}, Shirt, 0.6},
    {"the podium's rim under him", {0.27, 0.5, 0.33, 0.52}, Rim, 0.6},
    {"the orange arrow before the strip", {0.02, 0.56, 0.07, 0.61}, Orange, 0.3},
    {"Marco's name in gold", {0.38, 0.745, 0.62, 0.775}, Gold, 0.15},
    {"the gold Unlock", {0.62, 0.885, 0.88, 0.925}, Gold, 0.9},
};

}  // namespace

TEST(BattlepassScreenshot, ThePassShowsTheLevelTheStripAndTheFocusedReward) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the battle-pass screen was not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("battlepass-shot");
    // Half a second of game time: the strip has slid to its place.
    auto picture = folder.Take("BattlepassScreen", "--frames 30 --fixed-dt 0.02 --scene BattlepassScreen");
    ASSERT_TRUE(picture);
    EXPECT_LT(picture->width(), picture->height()) << "a portrait window";
    ExpectProbesHold(*picture, PROBES);
}
