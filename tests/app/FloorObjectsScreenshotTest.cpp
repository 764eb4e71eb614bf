// The floor objects' test scenes drawn by GL offscreen (--headless --screenshot): the machine's oil
// stands in the lower part of its glass with the wall seen through the glass above it, the dial faces
// the camera, one TV plays its picture and the other shows snow, the barrel burns; in the elevator the
// exits' pads are green, blue and gold from left to right, each under a screen with its label.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool Oil(Rgb p) { return p.r > 200 && p.r > p.b + 100 && p.g > p.b + 60; }
bool Bluish(Rgb p) { return p.b > p.r + 15; }
bool DarkNavy(Rgb p) { return p.b > p.r + 20 && p.Luminance() < 70; }
bool Sky(Rgb p) { return p.b > p.r + 100; }
bool Snow(Rgb p) { return std::abs(p.r - p.g) < 12 && std::abs(p.b - p.g) < 15; }
bool Flame(Rgb p) { return p.r > 230 && p.r > p.b + 120 && p.g < 240; }
bool Green(Rgb p) { return p.g > p.r + 80 && p.g > p.b + 50; }
bool Blue(Rgb p) { return p.b > p.r + 100 && p.b >= p.g; }
bool Gold(Rgb p) { return p.r > p.b + 120 && p.g > p.b + 120; }
bool Lettering(Rgb p) { return p.Luminance() > 180; }

// Where each scene's camera puts things on the portrait frame.
const std::vector<Probe> FLOOR_OBJECTS = {
    {"the oil low in the tank", {0.425, 0.49, 0.445, 0.54}, Oil, 0.9},
    {"the wall through the glass above the oil", {0.425, 0.45, 0.445, 0.466}, Bluish, 0.9},
    {"the dial's face", {0.47, 0.32, 0.53, 0.335}, DarkNavy, 0.8},
    {"the playing TV's sky", {0.0, 0.47, 0.07, 0.5}, Sky, 0.3},
    {"the ended TV's snow", {0.85, 0.47, 0.91, 0.49}, Snow, 0.8},
    {"the fire in the barrel", {0.87, 0.53, 0.93, 0.56}, Flame, 0.6},
};
const std::vector<Probe> ELEVATOR_CAR = {
    {"the return pad on the left", {0.18, 0.64, 0.32, 0.655}, Green, 0.9},
    {"the next-floor pad in the middle", {0.44, 0.64, 0.56, 0.655}, Blue, 0.9},
    {"the double-return pad on the right", {0.68, 0.64, 0.82, 0.655}, Gold, 0.9},
    {"the return screen's label", {0.2, 0.395, 0.36, 0.415}, Lettering, 0.05},
    {"the next-floor screen's label", {0.42, 0.4, 0.58, 0.42}, Lettering, 0.05},
    {"the double-return screen's label", {0.66, 0.395, 0.82, 0.415}, Lettering, 0.05},
};

}  // namespace

TEST(FloorObjectsScreenshot, TheShowcasesShowEachObjectAsBuilt) {
    ASSERT_TRUE(std::filesystem::exists(Binary()))
        << "no executable at " << Binary() << " (build it, or set HALVANE_BINARY)";
    struct Case {
        const char* scene;
        const std::vector<Probe>& probes;
    };
    const Case cases[] = {{"FloorObjects", FLOOR_OBJECTS}, {"ElevatorCar", ELEVATOR_CAR}};
    auto dir = std::filesystem::temp_directory_path() / ("halvane-objects-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        auto png = dir / (std::string(c.scene) + ".png");
        // The particles fly the same way every run.
        std::string command = ScreenshotCommand(
            "HALVANE_SEED=7 ", std::string("--headless --frames 20 --scene ") + c.scene, png, dir / "profile");
        ASSERT_TRUE(Succeeded(std::system(command.c_str()))) << command;
        auto shot = Engine::Texture::FromPngFile(png.string());
        ASSERT_TRUE(shot) << "no readable PNG at " << png;
        EXPECT_EQ(FailedProbes(*shot, c.probes), std::vector<std::string>{});
        EXPECT_NE(FailedProbes(*UpsideDown(*shot), c.probes), std::vector<std::string>{})
            << "the probes tell an upside-down frame";
    }
    std::filesystem::remove_all(dir);
}
