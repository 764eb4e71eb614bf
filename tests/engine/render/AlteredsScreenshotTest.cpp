// An altered character as a player meets it, drawn under Xvfb: the first floor of a seeded ride, the
// run's character standing in the elevator car, and the floor's altered character (Suk) come out of the
// gallery after it, two minutes in, mouth open, in the floor's own light. The probes look at what
// tells it apart there: its dark green hide and leg, the deep red of its open mouth, the character's cap
// before it, the tiles between them, and the in-run screen's sight mark that says it sees the character.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

// Suk's slimy hide, in the gallery's light.
bool Hide(Rgb p) { return p.g > p.r + 10 && p.g > p.b + 15 && p.Luminance() < 110; }
// The inside of its mouth: a deep, dark red.
bool Maw(Rgb p) { return p.r > p.g + 30 && p.r > p.b + 30 && p.r < 110; }
// Rollie's cap: a clear blue.
bool CapBlue(Rgb p) { return p.b > p.r + 90 && p.b > 180; }
bool Tile(Rgb p) { return std::min({p.r, p.g, p.b}) > 190; }
// The sight mark's red iris.
bool Iris(Rgb p) { return p.r > 200 && p.g < 90 && p.b < 90; }

// The in-run display is drawn over the floor: the probes of the scene keep clear of its boxes, sticks
// and buttons.
const std::vector<Probe> PROBES = {
    {"Suk's hide right of its mouth", {0.74, 0.31, 0.78, 0.35}, Hide, 0.9},
    {"Suk's leg", {0.715, 0.43, 0.745, 0.455}, Hide, 0.9},
    {"the inside of Suk's open mouth", {0.62, 0.345, 0.655, 0.36}, Maw, 0.9},
    {"the character's cap before it", {0.42, 0.40, 0.58, 0.44}, CapBlue, 0.9},
    {"the tiles between them", {0.29, 0.5, 0.32, 0.53}, Tile, 0.9},
    {"the sight mark: it sees the character", {0.481, 0.877, 0.486, 0.881}, Iris, 0.8},
};

}  // namespace

TEST(AlteredsScreenshot, OnAStartedFloorTheFloorsAlteredCharacterComesAfterTheCharacterInPlainSight) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the altered characters were not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("altereds-shot");
    // A fixed seed lays the same floor and sends its hunter the same way every time; long frames bring
    // it within sight in few of them. In a fresh process the floor first makes its models, pieces and
    // rooms' navigation, so it stands some forty frames in, and the hunter wanders the gallery a while
    // before it comes out after the character.
    auto shot = folder.Take("Altereds", "--frames 580 --fixed-dt 0.2 --scene Floor", "HALVANE_SEED=7 ");
    ASSERT_TRUE(shot);
    ExpectProbesHold(*shot, PROBES);
}
