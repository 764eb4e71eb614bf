// The executable's --screenshot of the UI's test scenes under Xvfb: the showcase document and the
// icons document are drawn, each element where the document puts it, the right way up.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

// Runs the game binary once per scene, loads the PNG it wrote and checks areas of it with these
// colour tests. They accept ranges of colour, so that edges and blending do not upset a probe.
// Each picture is checked a second time upside down, where at least one probe has to fail.
bool Yellow(Rgb p) { return p.r > 200 && p.g > 150 && p.b < 110; }
// Compares channels instead of levels, so dark greens count and greys do not: (40, 160, 80)
// passes, (200, 200, 200) fails.
bool Green(Rgb p) { return p.g > p.r + 60 && p.g > p.b + 40; }
bool Red(Rgb p) { return p.r > 190 && p.g < 120 && p.b < 120; }
bool Blue(Rgb p) { return p.b > 190 && p.r < 140; }
bool White(Rgb p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool Teal(Rgb p) { return p.g > 190 && p.b > 160 && p.r < 140; }
// Blue must exceed red, so a purely black frame, where nothing was drawn, is not taken for the
// backdrop.
bool Backdrop(Rgb p) { return p.Luminance() < 50 && p.b > p.r; }

struct Scene {
    const char* name;
    std::vector<Probe> probes;
};

// The documents fill the portrait window, so fractions of it are places in the document.
const Scene SCENES[] = {
    {"UIShowcase",
     {{"the yellow title, top left", {0.05, 0.04, 0.5, 0.09}, Yellow, 0.05},
      {"the green Play button, top right", {0.72, 0.06, 0.74, 0.07}, Green},
      {"the red swatch, bottom left", {0.08, 0.92, 0.12, 0.94}, Red},
      {"the blue swatch beside it", {0.43, 0.92, 0.47, 0.94}, Blue},
      {"the light text field, bottom right", {0.92, 0.92, 0.94, 0.94}, White},
      {"the backdrop between the card and the ring", {0.85, 0.38, 0.89, 0.42}, Backdrop}}},
    {"IconsShowcase",
     {{"the red heart, top left", {0.19, 0.06, 0.21, 0.07}, Red},
      {"the teal heart beside it", {0.44, 0.06, 0.46, 0.07}, Teal},
      {"the white arrow down, bottom left", {0.19, 0.85, 0.2, 0.865}, White},
      {"the backdrop right of the labels", {0.88, 0.48, 0.92, 0.52}, Backdrop}}},
};

}  // namespace

TEST(UIScreenshot, TheTestDocumentsAreDrawn) {
    // A missing xvfb-run skips the test, while a missing executable fails it.
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the UI screenshots were not checked";
    ASSERT_TRUE(std::filesystem::exists(Binary()))
        << "no executable at " << Binary() << " (build it, or set HALVANE_BINARY)";
    auto dir = std::filesystem::temp_directory_path() / ("halvane-ui-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Scene& scene : SCENES) {
        SCOPED_TRACE(scene.name);
        auto png = dir / (std::string(scene.name) + ".png");
        std::string command =
            ScreenshotCommand(UNDER_XVFB, std::string("--frames 10 --scene ") + scene.name, png, dir / "profile");
        // Stops here on failure, before a picture that may not exist is read.
        ASSERT_TRUE(Succeeded(std::system(command.c_str()))) << command;
        auto shot = Engine::Texture::FromPngFile(png.string());
        ASSERT_TRUE(shot) << "no readable PNG at " << png;
        EXPECT_EQ(FailedProbes(*shot, scene.probes), std::vector<std::string>{});
        // Guards the probes themselves: if the flipped picture passed too, they could not tell
        // which way up the frame is.
        EXPECT_NE(FailedProbes(*UpsideDown(*shot), scene.probes), std::vector<std::string>{})
            << "the probes tell an upside-down frame";
    }
    std::filesystem::remove_all(dir);
}
