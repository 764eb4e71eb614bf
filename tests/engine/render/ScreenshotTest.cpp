// The executable's --screenshot: the renderer's test scene drawn by GL (a window under Xvfb, or
// offscreen headless) is written as a PNG that shows a scene, not a blank frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

TEST(Screenshot, TheRenderTestSceneIsDrawnWithManyColours) {
    ASSERT_TRUE(std::filesystem::exists(Binary())) << "no executable at " << Binary() << " (build it, or set HALVANE_BINARY)";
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
        // Sky gradient, lit faces, fog, text and sprites give thousands; a blank or one-colour
        // frame gives a handful.
        EXPECT_GT(DistinctColours(*shot), 200u);
    }
    std::filesystem::remove_all(dir);
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the windowed screenshot was not checked";
}
