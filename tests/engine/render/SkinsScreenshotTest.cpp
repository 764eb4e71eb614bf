// The executable's --screenshots under Xvfb of the skins menu, the wardrobe and the rooms pass.
// The skins menu, reached from the main menu by taps: on Tony Cat's slot, not owned, the carousel's
// Rollie wears the orange cat, with the slot's number in gold, the lock's dark red with the star
// price and the gold Unlock, and Wear greyed; on the plain look's customisable slot, Rollie in
// white with the two grey gallery buttons, no lock and a green Wear. The wardrobe over a started
// ride: the ride's view kept, the caption and the red Exit at the top, and the right stick's ring
// under the finger with its knob leaned the way the finger went. The rooms pass on a profile at
// level 4, over the model of the focused room: the gold badge with a third of its bar, the strip
// with the focused room in the middle, reached rooms bright and locked ones dimmed, and the
// focused room's name over the green Ride; on a locked room its padlock and no Ride.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool Gold(Rgb p) { return p.r > 220 && p.g > 160 && p.g < 225 && p.b < 100; }
bool NotGold(Rgb p) { return !Gold(p); }
bool Green(Rgb p) { return p.g > p.r + 60 && p.g > p.b + 30; }
bool NotGreen(Rgb p) { return !Green(p); }
bool Orange(Rgb p) { return p.r > 200 && p.g > 110 && p.g < 200 && p.b < 90 && p.r > p.g + 40; }
bool Dusk(Rgb p) { return std::abs(p.r - 84) < 14 && std::abs(p.g - 69) < 14 && std::abs(p.b - 128) < 14; }
bool DarkRed(Rgb p) { return p.Luminance() < 60 && p.r > p.g + 15 && p.r > p.b; }
bool Greyed(Rgb p) { return std::abs(p.r - p.g) < 20 && p.b > p.r && p.Luminance() > 70 && p.Luminance() < 130; }
// The gallery buttons' slate.
bool Slate(Rgb p) { return std::abs(p.r - 74) < 16 && std::abs(p.g - 85) < 16 && std::abs(p.b - 115) < 16; }
bool Light(Rgb p) { return p.Luminance() > 170; }
bool Red(Rgb p) { return p.r > 190 && p.g < 90 && p.b < 90; }
// The pass screens' night, with nothing drawn over it.
bool Night(Rgb p) { return p.Luminance() < 30; }
// The back walls of the departments' models behind the screen, lit by the stage's key light.
bool OrangeWall(Rgb p) { return p.r > 200 && p.g > 130 && p.g < 215 && p.b > 50 && p.b < 160 && p.r > p.b + 80; }
bool VioletWall(Rgb p) { return p.b > 170 && p.b > p.r + 25 && p.g < p.r; }
// The door of a reached room's card, lit from inside.
bool DoorLight(Rgb p) { return p.r > 220 && p.g > 190 && p.b > 90 && p.b < 180; }

// Fractions of the portrait window, which shows the whole 1080 x 1920 design.
const std::vector<Probe> TONY_CAT = {
    {"Rollie wearing the orange cat", {0.4, 0.4, 0.6, 0.55}, Orange, 0.8},
    {"the slot's number in gold", {0.38, 0.09, 0.62, 0.13}, Gold, 0.15},
    {"the lock block's dark red", {0.045, 0.82, 0.06, 0.86}, DarkRed},
    {"the star of the price", {0.17, 0.825, 0.2, 0.845}, Gold, 0.3},
    {"the gold Unlock", {0.7, 0.83, 0.72, 0.85}, Gold, 0.7},
    {"Wear greyed", {0.08, 0.91, 0.15, 0.95}, Greyed},
    {"the orange Prev arrow", {0.04, 0.385, 0.05, 0.395}, Orange},
};

const std::vector<Probe> CUSTOM_SLOT = {
    {"Rollie in white", {0.35, 0.4, 0.65, 0.45}, Light, 0.9},
    {"the grey Save button", {0.455, 0.66, 0.475, 0.69}, Slate, 0.7},
    {"the grey Load button", {0.71, 0.66, 0.73, 0.69}, Slate, 0.7},
    {"no lock block: the dusk over Wear", {0.1, 0.84, 0.9, 0.87}, Dusk},
    {"the green Wear", {0.86, 0.91, 0.9, 0.935}, Green},
};

// Fractions of the portrait window, which shows the whole 720 x 1280 design; the finger went down
// at (500, 500) window pixels from the lower left and moved right and up.
const std::vector<Probe> WARDROBE = {
    {"the red Exit, top right", {0.85, 0.058, 0.856, 0.066}, Red},
    {"the caption's words in gold", {0.3, 0.045, 0.75, 0.065}, Gold, 0.15},
    {"the knob leaned right and up of the ring's middle", {0.745, 0.585, 0.765, 0.6}, Light},
    {"the ring's middle left by the knob", {0.69, 0.6, 0.7, 0.61}, NotGold},
    {"the ride's view kept below the caption", {0.3, 0.2, 0.7, 0.4}, [](Rgb p) { return !Night(p); }, 0.9},
};

const std::vector<Probe> ROOMS = {
    {"the gold level badge", {0.06, 0.04, 0.14, 0.08}, Gold, 0.5},
    {"Department B's model behind, its orange back wall", {0.46, 0.26, 0.58, 0.3}, OrangeWall, 0.8},
    {"the bar's first third filled", {0.19, 0.056, 0.28, 0.062}, Gold, 0.8},
    {"the rest of the bar empty", {0.33, 0.056, 0.5, 0.062}, NotGold},
    {"the focused room's level bright in the middle", {0.47, 0.61, 0.53, 0.635}, Gold, 0.1},
    {"its door lit", {0.49, 0.67, 0.52, 0.7}, DoorLight, 0.6},
    {"the next room's level dimmed", {0.66, 0.61, 0.74, 0.635}, NotGold},
    {"the room's name in gold", {0.25, 0.81, 0.75, 0.84}, Gold, 0.15},
    {"the green Ride", {0.7, 0.88, 0.9, 0.93}, Green},
};

const std::vector<Probe> ROOM_LOCKED = {
    {"the padlock", {0.46, 0.81, 0.54, 0.85}, Gold, 0.5},
    {"Department C's model behind, its violet back wall", {0.46, 0.26, 0.58, 0.3}, VioletWall, 0.8},
    {"the lock's title in gold", {0.3, 0.885, 0.7, 0.915}, Gold, 0.15},
    {"no Ride", {0.1, 0.86, 0.9, 0.95}, NotGreen},
    {"the focused room's door dark", {0.49, 0.67, 0.52, 0.7}, [](Rgb p) { return !DoorLight(p); }},
};

}  // namespace

TEST(SkinsScreenshot, TheSkinsMenuDressesTheCarouselsCharacterInTheSlotShown) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the skins menu was not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("skins-shots");
    const std::string frames = "--scene Main --frames 90 --fixed-dt 0.02 --scenario tests/engine/render/scenarios/";
    struct Shot {
        const char* name;
        const char* scenario;
        const std::vector<Probe>& probes;
    };
    for (const Shot& shot : {Shot{"tony-cat", "SkinsMenuToTonyCat.json", TONY_CAT},
                             Shot{"custom-slot", "SkinsMenuToCustomSlot.json", CUSTOM_SLOT}}) {
        SCOPED_TRACE(shot.name);
        auto picture = folder.Take(shot.name, frames + shot.scenario);
        ASSERT_TRUE(picture);
        EXPECT_LT(picture->width(), picture->height()) << "a portrait window";
        ExpectProbesHold(*picture, shot.probes);
    }
}

TEST(SkinsScreenshot, TheWardrobeShowsTheRightStickUnderTheFingerOverTheRide) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the wardrobe was not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("wardrobe-shot");
    auto picture = folder.Take(
        "Wardrobe",
        "--scene Floor --frames 120 --fixed-dt 0.02 --scenario tests/engine/render/scenarios/WardrobeTurn.json",
        "HALVANE_SEED=7 ");
    ASSERT_TRUE(picture);
    ExpectProbesHold(*picture, WARDROBE);
}

TEST(SkinsScreenshot, TheRoomsPassShowsTheStripTheLevelAndTheFocusedRoom) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the rooms pass was not checked";
    ExpectPortraitScenes("rooms-shots", {{"BpRoomsScreen", ROOMS}, {"BpRoomsLocked", ROOM_LOCKED}},
                         "--frames 40 --fixed-dt 0.02");
}
