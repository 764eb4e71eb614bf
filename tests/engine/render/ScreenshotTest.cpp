// The executable's --screenshot: the renderer's test scene drawn by GL (a window under Xvfb, or
// offscreen headless) is written as a PNG that shows the scene the right way up: the sky at the top,
// the ground at the bottom and the dark title in between.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

namespace {

bool Sky(Rgb p) { return p.b > p.r + 40 && p.b > p.g + 20; }
bool Ground(Rgb p) { return p.g > p.b + 8 && p.g > p.r + 10; }
bool Dark(Rgb p) { return p.Luminance() < 70; }

// Where the render test scene's camera puts things, on a portrait or a landscape frame.
const std::vector<Probe> SCENE = {
    {"the sky across the top", {0.05, 0.02, 0.95, 0.06}, Sky},
    {"the ground across the bottom", {0.05, 0.94, 0.95, 0.98}, Ground},
    {"the dark title under the horizon", {0.3, 0.28, 0.7, 0.36}, Dark, 0.01},
};

}  // namespace

TEST(Screenshot, TheRenderTestSceneIsDrawnTheRightWayUp) {
    ASSERT_TRUE(std::filesystem::exists(Binary()))
        << "no executable at " << Binary() << " (build it, or set HALVANE_BINARY)";
    struct Case {
        const char* name;
        std::string prefix;  // how the executable is started
        std::string options;
    };
    const Case cases[] = {
        {"window under Xvfb", UNDER_XVFB, "--frames 60"},
        {"headless, offscreen", "", "--headless --frames 10"},
    };
    auto dir = std::filesystem::temp_directory_path() / ("halvane-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.prefix.empty() && !OnPath("xvfb-run")) {
            std::printf("skipped: %s (xvfb-run is not installed)\n", c.name);
            continue;
        }
        auto png = dir / "shot.png";
        std::filesystem::remove(png);
        std::string command = ScreenshotCommand(c.prefix, "--scene RenderTest " + c.options, png, dir / "profile");
        ASSERT_TRUE(Succeeded(std::system(command.c_str()))) << command;
        auto shot = Engine::Texture::FromPngFile(png.string());
        ASSERT_TRUE(shot) << "no readable PNG at " << png;
        EXPECT_GE(shot->width(), 100);
        EXPECT_GE(shot->height(), 100);
        EXPECT_EQ(FailedProbes(*shot, SCENE), std::vector<std::string>{});
        EXPECT_NE(FailedProbes(*UpsideDown(*shot), SCENE), std::vector<std::string>{})
            << "the probes tell an upside-down frame";
    }
    std::filesystem::remove_all(dir);
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the windowed screenshot was not checked";
}
