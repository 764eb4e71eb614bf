// The coin store drawn by the executable in a window under Xvfb, opened from the menu's plus on a
// fresh profile, whose first look starts a timed offer: the way back and the coins at the top, the
// pile of coins on its violet glow, the offer's card with its red ribbon and gold Watch, and the
// green button of a coin an ad below it, each where the document puts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool Violet(Rgb p) { return std::abs(p.r - 42) < 12 && std::abs(p.g - 31) < 12 && std::abs(p.b - 79) < 12; }
bool Glow(Rgb p) { return p.b > p.r + 30 && p.b > 110 && p.r > 55 && !Violet(p); }
bool Gold(Rgb p) { return p.r > 225 && p.g > 170 && p.g < 215 && p.b < 90; }
bool CoinFace(Rgb p) { return p.r > 225 && p.g > 175 && p.g < 215 && p.b < 100; }
bool Green(Rgb p) { return p.g > p.r + 80 && p.g > p.b + 40; }
bool Red(Rgb p) { return p.r > 200 && p.g < 100 && p.b < 100; }
bool Slate(Rgb p) { return std::abs(p.r - 59) < 16 && std::abs(p.g - 74) < 16 && std::abs(p.b - 107) < 16; }
bool DarkCard(Rgb p) { return p.Luminance() < 40 && p.b < 60; }

// Fractions of the portrait window, which shows the whole 1080 x 1920 design.
const std::vector<Probe> STORE = {
    {"the violet room beside the title", {0.04, 0.19, 0.16, 0.23}, Violet},
    {"the glow above the pile", {0.46, 0.255, 0.54, 0.268}, Glow},
    {"the middle coin's face, left of its slot", {0.43, 0.33, 0.46, 0.36}, CoinFace},
    {"the offer's red ribbon, left of its words", {0.368, 0.548, 0.382, 0.558}, Red},
    {"the offer's gold Watch, left of its words", {0.1, 0.715, 0.3, 0.75}, Gold},
    {"the dark offer card, left of its deal", {0.06, 0.59, 0.2, 0.62}, DarkCard},
    {"the green Watch an ad below it", {0.1, 0.9, 0.25, 0.935}, Green},
    {"the slate Back at the top left, below its arrow", {0.078, 0.062, 0.092, 0.067}, Slate},
};

}  // namespace

TEST(StoreScreenshot, TheStoreOpenedFromTheMenuShowsItsOfferAndTheCoinForAnAd) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the coin store was not checked";
    ExpectPortraitScreenshot(
        "store-shots", "--scene Main --frames 100 --fixed-dt 0.02 --scenario tests/e2e/scenarios/MenuToStore.json",
        STORE);
}
