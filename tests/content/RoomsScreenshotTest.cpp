// The themes' test scenes drawn by the executable: the first room above the elevator shows its theme's
// own floor (the library's rug, the pool's water, the lawn...) and no other theme's, under a dark sky.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/showcase/RoomsScene.h"
#include "engine/core/EnumNames.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;
using Types::Rooms;

namespace {

// The middle of the first room, a metre either way, as the scenes' camera frames it.
constexpr Area FIRST_ROOM{0.46, 0.56, 0.54, 0.61};

// Judges brightness alone, so a tinted night sky passes as well as a black one.
bool Dark(Rgb p) { return p.Luminance() < 60; }

// What each theme's first room shows: enough of every probe on its own picture, and on every other
// theme's picture at least one probe short.
const std::map<Rooms, std::vector<Probe>>& ThemeProbes() {
    // The number closing each probe is the share of the area that must pass its colour test.
    // Themes may share a colour as long as another probe separates them: Museum and Circus use the
    // same red test, and a museum picture with its 0.25 of red also meets the circus's 0.15, so
    // only the sawdust probe can tell that picture from a circus.
    static const std::map<Rooms, std::vector<Probe>> probes = {
        {Rooms::Library,
         {{"a deep red rug", FIRST_ROOM, [](Rgb p) { return p.r >= 80 && p.r <= 165 && p.g < 50 && p.b < 50; }, 0.4}}},
        {Rooms::Pools,
         {{"pool water", FIRST_ROOM, [](Rgb p) { return p.b > 200 && p.g >= 110 && p.g <= 195 && p.r < 110; }, 0.35}}},
        {Rooms::Gardens,
         {{"a lawn", FIRST_ROOM, [](Rgb p) { return p.g > 120 && p.g > p.r + 30 && p.g > p.b + 30; }, 0.25}}},
        {Rooms::Museum,
         {{"a red carpet", FIRST_ROOM, [](Rgb p) { return p.r > 170 && p.g < 70 && p.b < 80; }, 0.25},
          {"white marble", FIRST_ROOM, [](Rgb p) { return p.r > 190 && p.g > 190 && p.b > 190; }, 0.15}}},
        {Rooms::Fridge,
         {{"icy white plastic", FIRST_ROOM, [](Rgb p) { return p.r >= 150 && p.r <= 215 && p.g > 200 && p.b > 235; },
           0.4}}},
        {Rooms::Circus,
         {{"sawdust", FIRST_ROOM,
           [](Rgb p) { return p.r > 200 && p.g >= 150 && p.g <= 205 && p.b >= 90 && p.b <= 160; }, 0.2},
          {"the ring's red kerb", FIRST_ROOM, [](Rgb p) { return p.r > 170 && p.g < 70 && p.b < 80; }, 0.15}}},
        {Rooms::Farm,
         {{"floor boards", FIRST_ROOM,
           [](Rgb p) { return p.r > 140 && p.g >= 95 && p.g <= 160 && p.b < 110 && p.r > p.g + 30; }, 0.3}}},
        {Rooms::Aqua,
         {{"a navy floor", FIRST_ROOM,
           [](Rgb p) {
               // The brightest channel under 100 keeps the colour dark, and blue must lead red by
               // more than 25: (20, 40, 70) passes, while the dark grey (60, 60, 70) fails with a
               // lead of 10.
               return std::max({p.r, p.g, p.b}) < 100 && p.b > p.r + 25;
           },
           0.03},
          {"sand", FIRST_ROOM,
           [](Rgb p) { return p.r >= 110 && p.r <= 200 && std::abs(p.r - p.g) < 15 && p.b < p.g - 15; }, 0.3}}},
        {Rooms::Playroom,
         {{"red mats", FIRST_ROOM, [](Rgb p) { return p.r > 200 && p.g < 120 && p.b < 130; }, 0.03},
          {"blue mats", FIRST_ROOM, [](Rgb p) { return p.b > 200 && p.r < 140; }, 0.06},
          {"yellow mats", FIRST_ROOM, [](Rgb p) { return p.r > 190 && p.g > 130 && p.b < 90; }, 0.05}}},
        {Rooms::Office,
         {{"a blue-grey carpet", FIRST_ROOM,
           [](Rgb p) { return p.b >= 100 && p.b <= 190 && p.b > p.r + 25 && p.b > p.g + 15 && p.r < 130; }, 0.4}}},
    };
    return probes;
}

TEST(RoomsScreenshot, EachThemesFirstRoomShowsItsOwnFloorAndNoOtherThemes) {
    ASSERT_TRUE(std::filesystem::exists(Binary()))
        << "no executable at " << Binary() << " (build it, or set HALVANE_BINARY)";
    // The comparison below walks this table, so a theme added to the enum without probes would
    // never have its own floor checked; it stops the test here, before anything is drawn.
    ASSERT_EQ(ThemeProbes().size(), Engine::EnumNames<Rooms>::COUNT);
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's pictures.
    const auto dir = std::filesystem::temp_directory_path() / ("halvane-rooms-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Every picture is kept until all are drawn, because each theme's probes are also run on the
    // other themes' pictures.
    std::map<Rooms, std::shared_ptr<Engine::Texture>> shots;
    for (Rooms theme : Engine::EnumValues<Rooms>()) {
        const std::string scene = Content::RoomsSceneName(theme);
        const auto png = dir / (scene + ".png");
        const std::string command =
            ScreenshotCommand("", "--headless --frames 3 --scene " + scene, png, dir / "profile");
        // std::system returns only once the executable has ended, so the picture is read after the
        // drawing process is done with it.
        ASSERT_TRUE(Succeeded(std::system(command.c_str()))) << command;
        shots[theme] = Engine::Texture::FromPngFile(png.string());
        ASSERT_TRUE(shots[theme]) << "no readable PNG at " << png;
        // A sky that is too bright is recorded without ending the test, so the remaining themes
        // are still drawn and compared.
        EXPECT_EQ(FailedProbes(*shots[theme], {{"a dark sky across the top", {0.05, 0.02, 0.95, 0.05}, Dark}}),
                  std::vector<std::string>{})
            << scene;
    }
    // Goes through ordered pairs, a hundred for ten themes: the library's probes on the pool's
    // picture and the pool's probes on the library's are separate checks, and one can fail while
    // the other holds.
    for (const auto& [theme, probes] : ThemeProbes()) {
        for (const auto& [other, shot] : shots) {
            SCOPED_TRACE(std::string(Engine::ToString(theme)) + "'s probes on " + std::string(Engine::ToString(other)));
            const std::vector<std::string> failed = FailedProbes(*shot, probes);
            if (other == theme) {
                EXPECT_EQ(failed, std::vector<std::string>{});
            } else {
                // One failed probe is enough to tell the pictures apart; an empty list means this
                // other room would pass for the theme.
                EXPECT_NE(failed, std::vector<std::string>{}) << "the two themes' first rooms look alike";
            }
        }
    }
    // Reached only when no ASSERT has ended the test; failed EXPECTs still come here, and the
    // pictures go along with the profile.
    std::filesystem::remove_all(dir);
}

}  // namespace
