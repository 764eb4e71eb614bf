// The executable's --screenshot of the UI's test scenes under Xvfb: the showcase document and the
// icons document are drawn, not left as a blank or one-colour frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/render/Texture.h"

#ifndef HALVANE_BINARY
#define HALVANE_BINARY "build/release/app/halvane"
#endif

namespace {

std::string Binary() {
    const char* env = std::getenv("HALVANE_BINARY");
    return env && *env ? env : HALVANE_BINARY;
}

// The GL driver's allocations outlive its unloading at exit; leaks are checked by the other tests.
std::string WithoutLeakCheck() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = asan && *asan ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
    return "ASAN_OPTIONS='" + options + "' ";
}

bool OnPath(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

TEST(UIScreenshot, TheTestDocumentsAreDrawn) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the UI screenshots were not checked";
    ASSERT_TRUE(std::filesystem::exists(Binary())) << "no executable at " << Binary() << " (build it, or set HALVANE_BINARY)";
    auto dir = std::filesystem::temp_directory_path() / ("halvane-ui-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* scene : {"UIShowcase", "IconsShowcase"}) {
        SCOPED_TRACE(scene);
        auto png = dir / (std::string(scene) + ".png");
        std::string command = WithoutLeakCheck() + "xvfb-run -a -s '-screen 0 1024x1400x24' " + Binary() +
                              " --frames 10 --scene " + scene + " --screenshot " + png.string() + " --profile-dir " +
                              (dir / "profile").string() + " >/dev/null 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        auto shot = Engine::Texture::FromPngFile(png.string());
        ASSERT_TRUE(shot) << "no readable PNG at " << png;
        std::set<uint32_t> colours;
        for (int y = 0; y < shot->height(); y += 2) {
            for (int x = 0; x < shot->width(); x += 2) colours.insert(shot->GetPixel(x, y));
        }
        // A clear colour alone, or a document that failed to load, gives one or two colours; the
        // documents' fills, borders, text and icons give dozens.
        EXPECT_GT(colours.size(), 16u);
    }
    std::filesystem::remove_all(dir);
}
