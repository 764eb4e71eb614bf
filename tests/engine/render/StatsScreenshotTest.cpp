// The executable's --screenshot of the statistics screen under Xvfb, entered through the state
// machine at the end of a ride on the fifth floor and taken once the count-up has landed: with
// today's board loaded, the gold title, the report's floor counted to its one digit and its oil to
// three, the gold experience, the run's own row lit among the board's rows, the purple Submit and
// the green Next; with no board loaded, night where the board would be, no Submit anywhere, and
// Next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool Gold(Rgb p) { return p.r > 230 && p.g > 180 && p.g < 225 && p.b < 90; }
bool White(Rgb p) { return p.r > 235 && p.g > 235 && p.b > 235; }
bool Night(Rgb p) { return p.Luminance() < 30; }
// The run's row: the board's card warmed by a faint gold.
bool LitRow(Rgb p) { return p.r > 45 && p.r < 90 && p.g > 40 && p.g < 80 && p.b < 50 && p.r > p.b + 12; }
bool Purple(Rgb p) { return p.r > 115 && p.r < 165 && p.g > 70 && p.g < 110 && p.b > 195; }
bool NotPurple(Rgb p) { return !Purple(p); }
bool Green(Rgb p) { return p.r < 70 && p.g > 160 && p.b > 90 && p.b < 125; }

// Fractions of the portrait window, which shows the whole 720 x 1280 design.
const std::vector<Probe> BOARD_PROBES = {
    {"the gold title", {0.25, 0.045, 0.75, 0.08}, Gold, 0.12},
    {"the floor reached, counted up", {0.595, 0.18, 0.65, 0.215}, White, 0.08},
    {"nothing after its one digit", {0.67, 0.18, 0.9, 0.215}, Night},
    {"the third digit of the oil gathered", {0.67, 0.262, 0.70, 0.284}, White, 0.08},
    {"the experience in gold", {0.18, 0.415, 0.36, 0.445}, Gold, 0.2},
    {"the run's own row lit", {0.3, 0.685, 0.7, 0.705}, LitRow},
    {"the row above it not", {0.42, 0.645, 0.7, 0.66}, Night},
    {"the purple Submit", {0.75, 0.775, 0.88, 0.82}, Purple},
    {"the green Next", {0.1, 0.9, 0.3, 0.95}, Green},
};
const std::vector<Probe> NO_BOARD_PROBES = {
    {"the gold title", {0.25, 0.045, 0.75, 0.08}, Gold, 0.12},
    {"the floor reached, counted up", {0.595, 0.37, 0.65, 0.405}, White, 0.08},
    {"the third digit of the oil gathered", {0.67, 0.45, 0.70, 0.472}, White, 0.08},
    {"night where the board would be", {0.05, 0.7, 0.95, 0.86}, Night},
    {"no Submit anywhere", {0.0, 0.0, 1.0, 1.0}, NotPurple},
    {"the green Next", {0.1, 0.9, 0.3, 0.95}, Green},
};

}  // namespace

TEST(StatsScreenshot, TheStatisticsShowTheRideCountedWithAndWithoutTodaysBoard) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the statistics screen was not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("stats-shot");
    struct Shot {
        const char* scene;
        const std::vector<Probe>& probes;
    };
    for (const Shot& shot : {Shot{"StatsScreen", BOARD_PROBES}, Shot{"StatsScreenWithoutBoard", NO_BOARD_PROBES}}) {
        SCOPED_TRACE(shot.scene);
        // 1.8 s of game time: the count-up took its second, and the report has fallen into place.
        auto picture = folder.Take(shot.scene, "--frames 90 --fixed-dt 0.02 --scene " + std::string(shot.scene));
        ASSERT_TRUE(picture);
        EXPECT_LT(picture->width(), picture->height()) << "a portrait window";
        ExpectProbesHold(*picture, shot.probes);
    }
}
