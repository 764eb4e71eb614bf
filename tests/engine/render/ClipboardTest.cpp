// The clipboard: headless a copy is only logged; in a window under Xvfb the copied text is what the
// window system then holds. The windowed case runs in a child of this test binary started under
// xvfb-run, since the tests themselves run without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Clipboard.h"
#include "engine/render/Window.h"
#include "engine/render/internal/DisplayLibraries.h"
#include "tests/engine/render/ScreenshotSupport.h"

using Engine::Clipboard;

namespace {

constexpr const char* IN_WINDOW = "HALVANE_CLIPBOARD_IN_WINDOW";

}  // namespace

TEST(Clipboard, WithoutAWindowACopyIsOnlyLoggedAndOverlongOrBrokenTextIsRefused) {
    if (std::getenv(IN_WINDOW)) GTEST_SKIP() << "the child run checks the window only";
    // Headless the window's library is not loaded, and asking for the clipboard must not load it.
    const bool sdlWasLoaded = Engine::SdlLibrary().loaded();
    ASSERT_FALSE(Clipboard::Available());
    EXPECT_TRUE(Clipboard::SetText("eu-1A2B3C4D-042").IsOk());
    EXPECT_EQ(Clipboard::GetText(), "");
    EXPECT_FALSE(Clipboard::SetText(std::string(Clipboard::MAX_TEXT + 1, 'k')).IsOk());
    EXPECT_FALSE(Clipboard::SetText(std::string("eu-\0-042", 8)).IsOk());
    EXPECT_EQ(Engine::SdlLibrary().loaded(), sdlWasLoaded);
}

TEST(Clipboard, InAWindowTheCopiedTextIsWhatTheWindowSystemHolds) {
    if (std::getenv(IN_WINDOW)) {
        auto window = Engine::Window::Open("clipboard", {64, 64});
        ASSERT_TRUE(window.IsOk()) << window.Error();
        ASSERT_TRUE(Clipboard::Available());
        ASSERT_TRUE(Clipboard::SetText("eu-1A2B3C4D-042").IsOk());
        EXPECT_EQ(Clipboard::GetText(), "eu-1A2B3C4D-042");
        ASSERT_TRUE(Clipboard::SetText(" eu-9-876").IsOk());
        EXPECT_EQ(Clipboard::GetText(), " eu-9-876") << "a second copy replaces the first";
        return;
    }
    if (!Testing::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the clipboard was not checked";
    const std::string command = Testing::WithoutLeakCheck() + std::string(IN_WINDOW) + "=1 " + Testing::UNDER_XVFB +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                " --gtest_filter=Clipboard.InAWindowTheCopiedTextIsWhatTheWindowSystemHolds"
                                " >/dev/null 2>&1";
    EXPECT_TRUE(Testing::Succeeded(std::system(command.c_str()))) << command;
}
