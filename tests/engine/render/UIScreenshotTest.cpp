// The executable's --screenshot of the UI's test scenes under Xvfb: the showcase document and the
// icons document are drawn, not left as a blank or one-colour frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/engine/render/ScreenshotSupport.h"

using namespace Testing;

TEST(UIScreenshot, TheTestDocumentsAreDrawn) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the UI screenshots were not checked";
    ASSERT_TRUE(std::filesystem::exists(Binary())) << "no executable at " << Binary() << " (build it, or set HALVANE_BINARY)";
    auto dir = std::filesystem::temp_directory_path() / ("halvane-ui-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* scene : {"UIShowcase", "IconsShowcase"}) {
        SCOPED_TRACE(scene);
        auto png = dir / (std::string(scene) + ".png");
        std::string command = ScreenshotCommand(UNDER_XVFB, std::string("--frames 10 --scene ") + scene, png, dir / "profile");
        ASSERT_TRUE(Succeeded(std::system(command.c_str()))) << command;
        auto shot = Engine::Texture::FromPngFile(png.string());
        ASSERT_TRUE(shot) << "no readable PNG at " << png;
        // A clear colour alone, or a document that failed to load, gives one or two colours; the
        // documents' fills, borders, text and icons give dozens.
        EXPECT_GT(DistinctColours(*shot), 16u);
    }
    std::filesystem::remove_all(dir);
}
