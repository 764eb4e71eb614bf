// The menu's carousel drawn by the executable in a window under Xvfb, once with each character
// chosen: the camera frames that character on its stage, standing out from the dusk behind it in
// colours of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/showcase/CharacterPickScenes.h"
#include "content/templates/characters/Characters.h"
#include "engine/core/EnumNames.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;
using Types::CharacterName;

namespace {

// Where the chosen character stands in the picture, its stage left out.
constexpr Area CHARACTER{0.25, 0.12, 0.75, 0.6};
// Edges are fractions of the picture in the order left, top, right, bottom. This area overlaps the
// last twentieth of CHARACTER, from 0.55 to 0.6, and goes on down to 0.7, where shoes on the stage
// show.
constexpr Area FEET{0.3, 0.55, 0.7, 0.7};
// The two upper corners lie outside CHARACTER both across and down, so a character framed in the
// middle leaves them to the dusk.
constexpr Area TOP_LEFT{0.0, 0.0, 0.12, 0.06};
constexpr Area TOP_RIGHT{0.87, 0.0, 0.99, 0.06};

// The limits are strict, so a channel may be at most 13 away from the dusk's (84, 69, 128): (97,
// 69, 128) still counts as backdrop, (98, 69, 128) no longer does.
bool Backdrop(Rgb p) { return std::abs(p.r - 84) < 14 && std::abs(p.g - 69) < 14 && std::abs(p.b - 128) < 14; }
// Whatever is not dusk passes, so this shows only that something stands there. Which character it
// is must be told by the colours in Looks().
bool NotBackdrop(Rgb p) { return !Backdrop(p); }

// Each character's own colours, as lit on the stage.
const std::map<CharacterName, std::vector<Probe>>& Looks() {
    // Built at the first call and shared by both tests. The number closing a probe follows the
    // size of the part: 0.1 for most bodies, down to 0.003 for legs or a crown. Ranges are loose
    // because the light shades the colours.
    static const std::map<CharacterName, std::vector<Probe>> looks = {
        {CharacterName::Rollie,
         {{"a white paper roll", CHARACTER, [](Rgb p) { return p.r > 200 && p.g > 195 && p.b > 185; }, 0.1},
          {"a blue cap", CHARACTER, [](Rgb p) { return p.b > 180 && p.r < 110 && p.g < 150; }, 0.02}}},
        {CharacterName::Suk,
         {{"a teal body", CHARACTER, [](Rgb p) { return p.g > 110 && p.b > 95 && p.r < 90; }, 0.1}}},
        {CharacterName::Eg,
         {{"a cream egg", CHARACTER, [](Rgb p) { return p.r > 200 && p.g > 185 && p.b > 140 && p.b < p.g; }, 0.1},
          {"orange legs", CHARACTER, [](Rgb p) { return p.r > 190 && p.g > 90 && p.g < 170 && p.b < 70; }, 0.003}}},
        {CharacterName::Ballie,
         {{"a purple ball", CHARACTER, [](Rgb p) { return p.b > 140 && p.r > 70 && p.r < 170 && p.g < 90; }, 0.1}}},
        {CharacterName::Chordy,
         {{"a red shirt", CHARACTER, [](Rgb p) { return p.r > 160 && p.g < 100 && p.b < 80; }, 0.04},
          {"a guitar", CHARACTER, [](Rgb p) { return p.r > 200 && p.g > 120 && p.g < 190 && p.b < 80; }, 0.02}}},
        {CharacterName::Razzy,
         {{"a raspberry", CHARACTER, [](Rgb p) { return p.r > 150 && p.g < 70 && p.b > 50 && p.b < 150; }, 0.1},
          {"green leaves", CHARACTER, [](Rgb p) { return p.g > 130 && p.r < 110 && p.b < 110; }, 0.005}}},
        {CharacterName::Pigi,
         {{"blue-grey feathers", CHARACTER,
           [](Rgb p) { return p.b > 150 && p.b > p.r + 20 && p.r > 90 && p.g > 100 && p.g < 200; }, 0.1},
          {"a black beret", CHARACTER, [](Rgb p) { return p.r < 45 && p.g < 45 && p.b < 50; }, 0.01}}},
        {CharacterName::Sam,
         {{"a yellow body", CHARACTER, [](Rgb p) { return p.r > 200 && p.g > 150 && p.b < 80; }, 0.1}}},
        {CharacterName::Ssanik,
         {{"blue spines", CHARACTER, [](Rgb p) { return p.b > 140 && p.r < 70 && p.g < 120; }, 0.1},
          {"red shoes", FEET, [](Rgb p) { return p.r > 180 && p.g < 70 && p.b < 70; }, 0.005}}},
        {CharacterName::Roro,
         {{"a strawberry scoop", CHARACTER, [](Rgb p) { return p.r > 200 && p.r > p.g + 30 && p.b > p.g; }, 0.08},
          {"a waffle cone", CHARACTER, [](Rgb p) { return p.r > 150 && p.g > 90 && p.g < 170 && p.b < 100; }, 0.03}}},
        {CharacterName::Celestia,
         {{"a lavender gown", CHARACTER,
           [](Rgb p) { return p.b > 170 && p.r > 130 && p.r < 225 && p.g > 100 && p.g < 190; }, 0.06},
          {"a golden crown", CHARACTER, [](Rgb p) { return p.r > 200 && p.g > 160 && p.b < 120; }, 0.003}}},
        {CharacterName::Snappy,
         {{"a charcoal camera", CHARACTER,
           [](Rgb p) {
               // The brightest channel decides, so all three have to be dark: (60, 70, 74) passes
               // and (60, 70, 75) does not.
               return std::max({p.r, p.g, p.b}) < 75;
           },
           0.1},
          {"a blue lens", CHARACTER, [](Rgb p) { return p.b > 200 && p.r < 140 && p.g > 120; }, 0.01}}},
    };
    return looks;
}

// Works in two passes: the first runs the executable once for each character and checks the
// framing, the second checks the colours on the pictures kept in `shots`.
TEST(CharacterPickScreenshot, EachCharacterStandsOutOfTheCarouselInItsOwnColours) {
    ASSERT_TRUE(std::filesystem::exists(Binary()))
        << "no executable at " << Binary() << " (build it, or set HALVANE_BINARY)";
    // A missing executable fails the test, while a missing xvfb-run only skips it. Both are
    // settled before the directory is made, so leaving here needs no clearing up.
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the carousel was not checked";
    // The first pass follows PLAYABLE_CHARACTERS and the second follows Looks(). A thirteenth
    // character added without a look of its own stops here instead of going through with its
    // colours unchecked.
    ASSERT_EQ(Looks().size(), Content::PLAYABLE_CHARACTERS.size());
    // The process id keeps test processes running at the same time out of each other's pictures
    // and profiles.
    const auto dir = std::filesystem::temp_directory_path() / ("halvane-carousel-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::map<CharacterName, std::shared_ptr<Engine::Texture>> shots;
    for (CharacterName character : Content::PLAYABLE_CHARACTERS) {
        // The scene's name serves twice, as the argument of --scene and as the picture's file
        // name, so each character gets its own file.
        const std::string scene = Content::CharacterPickSceneName(character);
        const auto png = dir / (scene + ".png");
        // Six frames of 0.02 seconds come to 0.12 seconds of game time, however slow the machine
        // is.
        const std::string command =
            ScreenshotCommand(UNDER_XVFB, "--frames 6 --fixed-dt 0.02 --scene " + scene, png, dir / "profile");
        // A failed assertion leaves the test here, before remove_all, so the pictures taken so far
        // stay on the disk.
        ASSERT_TRUE(Succeeded(std::system(command.c_str()))) << command;
        shots[character] = Engine::Texture::FromPngFile(png.string());
        ASSERT_TRUE(shots[character]) << "no readable PNG at " << png;
        // FailedProbes gives the failures as strings, and comparing them with an empty list makes
        // the test's message show which ones failed.
        EXPECT_EQ(FailedProbes(*shots[character], {{"the dusk at the top left", TOP_LEFT, Backdrop},
                                                   {"the dusk at the top right", TOP_RIGHT, Backdrop},
                                                   {"a character in the middle", CHARACTER, NotBackdrop, 0.25}}),
                  std::vector<std::string>{})
            << scene;
    }
    // Every look's picture has to be in `shots` by now: operator[] would add a null pointer for a
    // character the first pass did not draw.
    for (const auto& [character, probes] : Looks()) {
        SCOPED_TRACE(std::string(Engine::ToString(character)));
        EXPECT_EQ(FailedProbes(*shots[character], probes), std::vector<std::string>{});
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The carousel behind the real menu carries its own light: the character chosen on a fresh profile shows
// there in the colours its own scene shows it in, not in the shadow of the main scene's sun.
TEST(CharacterPickScreenshot, TheMenusCarouselIsLitAsItsOwnSceneIs) {
    ASSERT_TRUE(std::filesystem::exists(Binary()))
        << "no executable at " << Binary() << " (build it, or set HALVANE_BINARY)";
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the menu was not checked";
    // The prefix differs from the other test's, since both may run in one process and so share its
    // id.
    const auto dir = std::filesystem::temp_directory_path() / ("halvane-menu-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto png = dir / "menu.png";
    // No --scene is given, so the game opens as it does for a player. It gets 60 frames, 1.2
    // seconds of game time, and a profile directory that is new with `dir`.
    const std::string command = ScreenshotCommand(UNDER_XVFB, "--frames 60 --fixed-dt 0.02", png, dir / "profile");
    ASSERT_TRUE(Succeeded(std::system(command.c_str()))) << command;
    auto shot = Engine::Texture::FromPngFile(png.string());
    ASSERT_TRUE(shot) << "no readable PNG at " << png;
    // Rollie is the character expected on a new profile. The probes are the very ones used on its
    // own scene, so a darker light in the menu pushes the white paper below its limits of 200, 195
    // and 185.
    EXPECT_EQ(FailedProbes(*shot, Looks().at(CharacterName::Rollie)), std::vector<std::string>{});
    std::filesystem::remove_all(dir);
}

}  // namespace
