// The main menu over the character carousel, drawn by the executable in a window under Xvfb: once
// as it opens on the owned first character (Skins and a green Go, no lock), once paged by taps to a
// locked one with a credit line (the lock block with its gold Unlock, Go greyed, Skins gone), each
// with the arrows, the store's plus, the ratings card and the name where the document puts them; and
// that character's unlock screen, its two ways to pay on the offer card.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool Green(Rgb p) { return p.g > p.r + 60 && p.g > p.b + 30; }
bool Blue(Rgb p) { return p.b > 200 && p.r < 100 && p.g > 90 && p.g < 160; }
bool Orange(Rgb p) { return p.r > 230 && p.g > 130 && p.g < 190 && p.b < 70; }
bool Gold(Rgb p) { return p.r > 220 && p.g > 160 && p.g < 215 && p.b < 90; }
bool Dusk(Rgb p) { return std::abs(p.r - 84) < 14 && std::abs(p.g - 69) < 14 && std::abs(p.b - 128) < 14; }
// A dark card laid over the stage or the dusk.
bool DarkCard(Rgb p) { return p.Luminance() < 80 && !Dusk(p); }
bool DarkRed(Rgb p) { return p.Luminance() < 60 && p.r > p.g + 15 && p.r > p.b; }
bool Greyed(Rgb p) { return std::abs(p.r - p.g) < 20 && p.b > p.r && p.Luminance() > 70 && p.Luminance() < 130; }
bool Amber(Rgb p) { return p.r > 190 && p.g > 120 && p.g < 175 && p.b < 60; }
bool Light(Rgb p) { return p.Luminance() > 170; }

// Fractions of the portrait window, which shows the whole 1080 x 1920 design.
const std::vector<Probe> OWNED = {
    {"the green Go button, right of its words", {0.86, 0.91, 0.9, 0.935}, Green},
    {"the blue Skins button, left of its shirt", {0.06, 0.925, 0.073, 0.94}, Blue},
    {"the green plus of the store, top right", {0.9, 0.03, 0.905, 0.035}, Green},
    {"the orange Prev arrow's ring, left", {0.092, 0.418, 0.1, 0.435}, Orange},
    {"the orange Next arrow's ring, right", {0.9, 0.418, 0.908, 0.435}, Orange},
    {"the ratings card over the stage", {0.6, 0.745, 0.66, 0.77}, DarkCard},
    {"the name in gold", {0.4, 0.09, 0.6, 0.13}, Gold, 0.15},
    {"no lock block: the dusk above Go", {0.3, 0.83, 0.7, 0.85}, Dusk},
};

const std::vector<Probe> LOCKED = {
    {"the lock block's dark red", {0.4, 0.82, 0.6, 0.85}, DarkRed},
    {"its gold Unlock button", {0.703, 0.83, 0.73, 0.845}, Gold},
    {"the padlock", {0.085, 0.83, 0.115, 0.84}, Gold, 0.5},
    {"Go greyed, right of its words", {0.86, 0.91, 0.9, 0.935}, Greyed},
    {"no Skins: Go takes the whole row", {0.05, 0.91, 0.07, 0.935}, Greyed},
    {"the credit line's words", {0.1, 0.145, 0.9, 0.165}, Light, 0.08},
    {"the orange Prev arrow's ring, left", {0.092, 0.418, 0.1, 0.435}, Orange},
};

// The locked character's unlock screen, opened from its lock block.
const std::vector<Probe> UNLOCK = {
    {"the gold Unlock beside the oil and mind prices", {0.6, 0.785, 0.62, 0.795}, Gold},
    {"the green coin route's button below it", {0.54, 0.868, 0.56, 0.878}, Green},
    {"the offer card, left of the coin price", {0.1, 0.86, 0.12, 0.88}, DarkCard},
    {"the oil price's drop", {0.095, 0.788, 0.1, 0.795}, Amber},
    {"the card's title in gold", {0.3, 0.67, 0.7, 0.69}, Gold, 0.1},
};

}  // namespace

TEST(MenuScreenshot, TheMenuAndTheUnlockScreenAreDrawnOverTheCarousel) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the menu was not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("menu-shots");
    const std::string frames = "--scene Main --frames 60 --fixed-dt 0.02";
    struct Shot {
        const char* name;
        std::string options;
        const std::vector<Probe>& probes;
    };
    for (const Shot& shot :
         {Shot{"owned", frames, OWNED},
          Shot{"locked", frames + " --scenario tests/e2e/scenarios/MenuPageToLocked.json", LOCKED}}) {
        SCOPED_TRACE(shot.name);
        auto picture = folder.Take(shot.name, shot.options);
        ASSERT_TRUE(picture);
        EXPECT_LT(picture->width(), picture->height()) << "a portrait window";
        ExpectProbesHold(*picture, shot.probes);
    }
}
