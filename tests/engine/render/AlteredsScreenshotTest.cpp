// The altered characters' showcase drawn under Xvfb: ten of them in two rows on the lab floor, with
// Razzy once more disguised as a box. Probes look at what tells each apart: the ball's one red eye,
// Sam's flame, Suk's slimy green blob, Vexlo's purple hide, the disguise's wooden crate, and the
// floor and the sky round them, the right way up.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool RedEye(Rgb p) { return p.r > 150 && p.r > p.g + 80 && p.r > p.b + 80; }
bool Flame(Rgb p) { return p.r > 220 && p.g > 150 && p.b < 140; }
bool Slime(Rgb p) { return p.g > p.r + 20 && p.g > p.b + 30; }
bool Purple(Rgb p) { return p.b > p.g + 10 && p.r > p.g + 5 && p.Luminance() < 140; }
bool Crate(Rgb p) { return p.r > 110 && p.r > p.g + 20 && p.g > p.b + 20; }
bool Tile(Rgb p) { return std::min({p.r, p.g, p.b}) > 170; }
bool Sky(Rgb p) { return p.b > p.r + 8 && p.Luminance() < 140; }

const std::vector<Probe> PROBES = {
    {"the ball's red eye", {0.474, 0.573, 0.482, 0.583}, RedEye, 0.8},
    {"Sam's flame", {0.68, 0.36, 0.69, 0.372}, Flame, 0.8},
    {"Suk's blob", {0.255, 0.43, 0.275, 0.45}, Slime, 0.8},
    {"Vexlo's hide", {0.86, 0.43, 0.885, 0.455}, Purple, 0.8},
    {"Razzy's disguise", {0.03, 0.715, 0.11, 0.735}, Crate, 0.8},
    {"the floor in front", {0.3, 0.85, 0.7, 0.95}, Tile, 0.8},
    {"the sky behind", {0.1, 0.05, 0.9, 0.2}, Sky, 0.95},
};

}  // namespace

TEST(AlteredsScreenshot, TheShowcaseShowsEachAlteredCharacterAsBuilt) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the showcase was not checked";
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder("altereds-shot");
    auto shot = folder.Take("Altereds", "--frames 30 --fixed-dt 0.02 --scene Altereds");
    ASSERT_TRUE(shot);
    ExpectProbesHold(*shot, PROBES);
}
