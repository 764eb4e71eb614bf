// The gallery: where albums live, that a headless run saves nothing and picks nothing, that a save
// replaces the old picture whole, and that on the desktop the file chooser's answer (or its
// cancel) reaches the game on the main thread at a later frame.
#include "engine/platform/Gallery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Result.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedEnv.h"

namespace {

using Engine::Gallery;

using Env = Testing::ScopedEnv;

class GalleryTest : public Testing::EngineFixture {
protected:
    // Returns what the callback was given, or nullopt if SaveImage came back without calling it.
    // The lambda holds a reference to a local variable, so this helper works only while the answer
    // arrives within the call.
    std::optional<Engine::Result<std::string>> Save(const std::vector<uint8_t>& png, const std::string& name) {
        std::optional<Engine::Result<std::string>> answer;
        Gallery::SaveImage(png, "Halvane", name, [&](const Engine::Result<std::string>& saved) { answer = saved; });
        return answer;
    }

    Engine::Testing::TempDirectory _home;
};

TEST_F(GalleryTest, AlbumsAreInThePicturesFolderOfTheUser) {
    Env home("HOME", _home.Path().c_str());
    {
        // The inner scope ends this override before the same variable is overridden again below.
        Env xdg("XDG_PICTURES_DIR", nullptr);
        EXPECT_EQ(Gallery::PicturesFolder(), _home.Path() / "Pictures");
    }
    Env xdg("XDG_PICTURES_DIR", "/srv/photos");
    EXPECT_EQ(Gallery::PicturesFolder(), "/srv/photos");
    // A folder set by the program wins over XDG_PICTURES_DIR, which still names /srv/photos here.
    Gallery::SetPicturesFolder(_home.Path() / "mine");
    EXPECT_EQ(Gallery::PicturesFolder(), _home.Path() / "mine");
}

TEST_F(GalleryTest, AHeadlessRunSavesNothingAndItsPicksAnswerCancelled) {
    Env home("HOME", _home.Path().c_str());
    Env xdg("XDG_PICTURES_DIR", nullptr);
    const auto saved = Save({1, 2, 3}, "TonyTex.png");
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->IsOk());
    EXPECT_FALSE(std::filesystem::exists(_home.Path() / "Pictures"));

    // The outer optional tells whether the callback ran, the inner one is its answer. With a
    // single optional, a cancelled pick would look the same as no answer at all.
    std::optional<std::optional<std::string>> picked;
    Gallery::PickImage("image/*", [&](const std::optional<std::string>& path) { picked = path; });
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, std::nullopt);
}

TEST_F(GalleryTest, ASaveReplacesThePictureOfThatNameWhole) {
    Gallery::SetPicturesFolder(_home.Path());
    ASSERT_TRUE(Save({1, 2, 3, 4}, "TonyTex.png")->IsOk());
    // The second picture is shorter on purpose: written over the first without cutting it, the
    // file would read 9, 8, 3, 4.
    const auto saved = Save({9, 8}, "TonyTex.png");
    ASSERT_TRUE(saved->IsOk());
    EXPECT_EQ(saved->Value(), (_home.Path() / "Halvane" / "TonyTex.png").string());
    EXPECT_EQ(Engine::Testing::ReadBytes(saved->Value()), std::string("\x09\x08", 2));
    // One entry in the album means that neither a second name nor a working file stayed behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(_home.Path() / "Halvane"),
                            std::filesystem::directory_iterator()),
              1);
    // A name that climbs out of the album folder is refused.
    EXPECT_FALSE(Save({1}, "../escape.png")->IsOk());
}

TEST_F(GalleryTest, OnTheDesktopTheChoosersAnswerArrivesAtALaterFrame) {
    Engine::Testing::TempDirectory bin;
    const char* oldPath = std::getenv("PATH");
    // The scratch directory is searched first, so the script written there as zenity is found
    // before an installed one.
    const std::string searched = bin.Path().string() + ":" + (oldPath ? oldPath : "/usr/bin:/bin");
    Env path("PATH", searched.c_str());
    Gallery::SetHeadless(false);
    Gallery::SetPicturesFolder(_home.Path());
    // The script is the body after the shebang line. Its echo ends the path with a newline, which
    // the expected answer does not have.
    struct Case {
        const char* script;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"echo /pics/cat.png\n", "/pics/cat.png"}, {"exit 1\n", std::nullopt},  // the player closed the chooser
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto zenity = bin.Path() / "zenity";
        Engine::Testing::WriteBytes(zenity, std::string("#!/bin/sh\n") + c.script);
        ::chmod(zenity.c_str(), 0755);
        std::optional<std::optional<std::string>> picked;
        Gallery::PickImage("image/*", [&](const std::optional<std::string>& answer) { picked = answer; });
        EXPECT_FALSE(picked) << "answered within the call";
        // Up to 500 frames with 5 ms between them give the script about 2.5 seconds. Without the
        // sleep the frames could run out before a shell has even started.
        for (int frame = 0; frame < 500 && !picked; ++frame) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(picked);
        EXPECT_EQ(*picked, c.expected);
    }
}

}  // namespace
