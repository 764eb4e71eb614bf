// The executable's --screenshot: the renderer's test scene drawn by GL (a window under Xvfb, or
// offscreen headless) is written as a PNG that shows a scene, not a blank frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/render/Texture.h"

// The build defines the binary's path; without it, the release preset's output, relative to the
// repository root (where tests run). HALVANE_BINARY in the environment wins over both.
#ifndef HALVANE_BINARY
#define HALVANE_BINARY "build/release/app/halvane"
#endif

namespace {

std::string Binary() {
    const char* env = std::getenv("HALVANE_BINARY");
    return env && *env ? env : HALVANE_BINARY;
}

// The GL driver is unloaded at exit, taking with it the only pointers to what it allocated; a
// sanitizer build would report that as leaks of ours. Leaks are checked by the other tests.
std::string WithoutLeakCheck() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = asan && *asan ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
    return "ASAN_OPTIONS='" + options + "' ";
}

bool OnPath(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

TEST(Screenshot, TheRenderTestSceneIsDrawnWithManyColours) {
    ASSERT_TRUE(std::filesystem::exists(Binary())) << "no executable at " << Binary() << " (build it, or set HALVANE_BINARY)";
    struct Case {
        const char* name;
        std::string prefix;  // how the executable is started
        std::string options;
    };
    // xvfb-run's default screen is smaller than the window: give it room for all of it.
    const Case cases[] = {
        {"window under Xvfb", "xvfb-run -a -s '-screen 0 1024x1400x24' ", "--frames 60"},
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
        std::string command = WithoutLeakCheck() + c.prefix + Binary() + " --scene RenderTest --screenshot " + png.string() + " " + c.options +
                              " --profile-dir " + (dir / "profile").string() + " >/dev/null 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        auto shot = Engine::Texture::FromPngFile(png.string());
        ASSERT_TRUE(shot) << "no readable PNG at " << png;
        EXPECT_GE(shot->width(), 100);
        EXPECT_GE(shot->height(), 100);
        std::set<uint32_t> colours;
        for (int y = 0; y < shot->height(); y += 2) {
            for (int x = 0; x < shot->width(); x += 2) colours.insert(shot->GetPixel(x, y));
        }
        // Sky gradient, lit faces, fog, text and sprites give thousands; a blank or one-colour
        // frame gives a handful.
        EXPECT_GT(colours.size(), 200u);
    }
    std::filesystem::remove_all(dir);
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the windowed screenshot was not checked";
}
