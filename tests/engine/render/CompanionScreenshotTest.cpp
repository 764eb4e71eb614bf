// The companions and the graphics setting drawn by the executable under Xvfb: the picker on a
// profile owning Blue and Pink, focused on Blue (its figure on the podium, its name in gold over
// the pink button, its card bright beside a dimmed locked one) and on Orange (the lock screen,
// the figure still shown); the graphics setting's preview under each choice (pretty: the figure's shadow on
// the floor, the lamp's sparks, the wall's stripes drawn finely; fast: none of the three, the view
// in blocks of two by two pixels); and a ride with Orange picked, standing in the anchor beside the
// in-run display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/render/CompanionProbes.h"
#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool Gold(Rgb p) { return p.r > 220 && p.g > 170 && p.g < 225 && p.b < 100; }
bool Pink(Rgb p) { return p.r > 220 && p.g > 90 && p.g < 160 && p.b > 140; }
// Blue's jelly in the stage light.
bool BlueJelly(Rgb p) { return p.b > 150 && p.b > p.r + 80 && p.g > p.r; }
// The picker's night behind the podium.
bool Night(Rgb p) { return p.Luminance() < 40 && p.b > p.r; }
// Fractions of the portrait window, which shows the whole 720 x 1280 design.
const std::vector<Probe> BLUE = {
    {"Blue's figure on the podium", {0.45, 0.38, 0.55, 0.44}, BlueJelly, 0.6},
    {"its name in gold", {0.42, 0.77, 0.58, 0.81}, Gold, 0.12},
    {"the pink Take along", {0.62, 0.88, 0.88, 0.93}, Pink, 0.9},
    {"the night round the figure", {0.1, 0.3, 0.25, 0.42}, Night},
};
const std::vector<Probe> ORANGE = {
    {"Orange's figure on the podium", {0.44, 0.4, 0.56, 0.44}, OrangeFur, 0.5},
    {"the gold lock", {0.46, 0.835, 0.54, 0.86}, Gold, 0.6},
    {"its caption in gold", {0.3, 0.885, 0.7, 0.91}, Gold, 0.15},
    {"no Take along", {0.62, 0.88, 0.88, 0.93}, [](Rgb p) { return !Pink(p); }},
};

}  // namespace

TEST(CompanionScreenshot, ThePickerShowsTheFocusedFigureWithItsNameOrItsLock) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the companion picker was not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("companion-picker-shot");
    struct Case {
        const char* scenario;
        const std::vector<Probe>* probes;
    };
    for (const Case& c : {Case{"PickerToBlue", &BLUE}, Case{"PickerToOrange", &ORANGE}}) {
        SCOPED_TRACE(c.scenario);
        auto shot = folder.Take(c.scenario, std::string("--frames 60 --fixed-dt 0.02 --scene CompanionPicker "
                                                        "--scenario tests/engine/render/scenarios/") +
                                                c.scenario + ".json");
        ASSERT_TRUE(shot);
        EXPECT_LT(shot->width(), shot->height()) << "a portrait window";
        ExpectProbesHold(*shot, *c.probes);
    }
}

TEST(CompanionScreenshot, TheFastChoiceDrawsThePreviewWithoutShadowOrSparksAndInCoarserPixels) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the graphics setting was not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("graphics-setting-shot");
    auto pretty = folder.Take("GraphicsPretty", "--frames 40 --fixed-dt 0.02 --scene GraphicsPretty");
    auto fast = folder.Take("GraphicsFast", "--frames 40 --fixed-dt 0.02 --scene GraphicsFast");
    ASSERT_TRUE(pretty && fast);
    ExpectPrettyPreview(*pretty);
    ExpectFastPreview(*fast);
}

TEST(CompanionScreenshot, ThePickedCompanionStandsInTheAnchorDuringARide) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the companion in a ride was not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("companion-ride-shot");
    auto with =
        folder.Take("FloorWithCompanion", "--frames 150 --fixed-dt 0.02 --scene FloorWithCompanion", "HALVANE_SEED=3 ");
    auto without = folder.Take("Floor", "--frames 150 --fixed-dt 0.02 --scene Floor", "HALVANE_SEED=3 ");
    ASSERT_TRUE(with && without);
    ExpectProbesHold(*with, {{"Orange in the anchor", ANCHOR, OrangeFur, 0.3}});
    EXPECT_EQ(FailedProbes(*without, {{"nobody in the anchor", ANCHOR, NotOrangeFur}}), std::vector<std::string>{});
}
