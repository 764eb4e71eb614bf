// An online floor as one player sees it in a window under Xvfb: alone on the floor first, then with
// the two players who joined standing beside it. Where the game draws each other character (its box
// seen through the camera, given by the screenshot step) the picture shows that character, not the
// floor and walls the same view showed before they came; the rest of the view stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "RunSupport.h"
#include "tests/engine/render/ScreenshotSupport.h"

using Testing::Area;
using Testing::JsonLines;
using Testing::ReadText;
using Testing::Rgb;

namespace {

// Steps of the windowed player's scenario: where it takes its two pictures. Each waits some frames as
// well as seconds, as the floor's making and a joiner's character take frames however slow they are.
constexpr int ALONE_SHOT = 11;
constexpr int TOGETHER_SHOT = 16;

bool Unlike(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60; }

// The share of the pixels of `area` that differ plainly between the two pictures.
double ChangedShare(const Engine::Texture& before, const Engine::Texture& after, Area area) {
    const int x0 = static_cast<int>(area.left * after.width()), x1 = static_cast<int>(area.right * after.width());
    const int y0 = static_cast<int>(area.top * after.height()), y1 = static_cast<int>(area.bottom * after.height());
    int changed = 0, all = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x, ++all) {
            changed += Unlike(Testing::PixelAt(before, x, y), Testing::PixelAt(after, x, y));
        }
    }
    return all ? static_cast<double>(changed) / all : 0.0;
}

// The part of a drawn box ("left top right bottom") inside the picture.
Area InPicture(const std::string& box) {
    std::istringstream in(box);
    Area a{};
    in >> a.left >> a.top >> a.right >> a.bottom;
    return {std::clamp(a.left, 0.0, 1.0), std::clamp(a.top, 0.0, 1.0), std::clamp(a.right, 0.0, 1.0),
            std::clamp(a.bottom, 0.0, 1.0)};
}

// The middle of a box, where the body is whatever the pose.
Area Middle(Area a) {
    const double w = a.right - a.left, h = a.bottom - a.top;
    return {a.left + 0.3 * w, a.top + 0.3 * h, a.right - 0.3 * w, a.bottom - 0.3 * h};
}

class OnlinePrivateFloorViewTest : public Testing::DaemonFixture {
protected:
    // The game in a window on an X display of its own.
    Game StartWindowed(const std::string& name, const std::vector<std::string>& args) {
        Game game{-1, dir / (name + ".out")};
        std::vector<std::string> command = {
            "sh",
            "-c",
            "exec xvfb-run -a -s '-screen 0 1024x1400x24' \"$0\" \"$@\" >\"" + game.out.string() + "\" 2>&1",
            HALVANE_BINARY,
            "--trace",
            "net,world",
            "--profile-dir",
            (dir / name).string()};
        command.insert(command.end(), args.begin(), args.end());
        game.pid = Testing::Spawn(command);
        return game;
    }
};

}  // namespace

TEST_F(OnlinePrivateFloorViewTest, TheTwoOtherPlayersStandDrawnWhereTheFloorWasSeenBefore) {
    if (!Testing::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the online floor was not drawn";
    Testing::IgnoreDriverLeaksInRuns();
    const std::string url = StartDaemon();
    ASSERT_NE(port, 0) << ReadText(dir / "daemon.log");
    // A floor whose altered character does not reach the players standing still while the pictures
    // are taken, even where a sanitizer build draws a few frames a second.
    ::setenv("HALVANE_SEED", "6", 1);
    const std::string alone = (dir / "alone.png").string(), together = (dir / "together.png").string();
    const Game viewer = StartWindowed(
        "Ann", {"--services", url, "--scenario",
                ScenarioWith("OnlinePrivateFloorView.json", "Ann", {{"\\$ALONE", alone}, {"\\$TOGETHER", together}})});
    ASSERT_TRUE(Testing::WaitUntil([&] { return !Passed(viewer, ALONE_SHOT).is_null(); }, std::chrono::seconds(240)))
        << ReadText(viewer.out);
    // The two others stand still beside the viewer until its second picture is taken.
    std::vector<Game> others;
    for (const std::string name : {"Ben", "Cat"}) {
        others.push_back(
            StartGame(name,
                      {"--services", url, "--scenario",
                       ScenarioWith("OnlineRide.json", name, {{"\\$PLAYERS", "3"}, {"\\$AFTER", R"({"wait": 40})"}})},
                      "net"));
    }
    ::unsetenv("HALVANE_SEED");
    EXPECT_EQ(Wait(viewer, std::chrono::seconds(300)), 0) << ReadText(viewer.out);
    ExpectPassed(viewer, TOGETHER_SHOT + 1);
    for (const Game& game : others) {
        EXPECT_EQ(Wait(game, std::chrono::seconds(120)), 0) << ReadText(game.out);
        ExpectPassed(game, 10);
    }

    for (const Game* game : std::vector<const Game*>{&viewer, &others[0], &others[1]}) {
        EXPECT_EQ(ReadText(game->out).find("[error]"), std::string::npos) << ReadText(game->out);
    }

    const auto before = Engine::Texture::FromPngFile(alone);
    const auto after = Engine::Texture::FromPngFile(together);
    ASSERT_TRUE(before && after) << alone << ", " << together;
    ASSERT_EQ(before->width(), after->width());
    EXPECT_LT(after->width(), after->height()) << "a portrait window";
    const nlohmann::json drawn = Passed(viewer, TOGETHER_SHOT)["details"];
    std::vector<std::string> boxes;
    for (const auto& [key, value] : drawn.items()) {
        if (key.starts_with("player")) boxes.push_back(value.get<std::string>());
    }
    ASSERT_EQ(boxes.size(), 2u) << "both other characters in front of the camera: " << drawn.dump();
    for (const std::string& box : boxes) {
        SCOPED_TRACE(box);
        const Area seen = InPicture(box);
        // Standing beside the viewer they are cut by the picture's edge, but most of each is in it.
        EXPECT_GT(seen.right - seen.left, 0.25);
        EXPECT_GT(seen.bottom - seen.top, 0.3);
        EXPECT_GT(ChangedShare(*before, *after, Middle(seen)), 0.6) << "the character hides the floor behind it";
    }
    // Above and below the players the view is as it was: the camera stayed, and what changed is them.
    EXPECT_LT(ChangedShare(*before, *after, {0.1, 0.05, 0.9, 0.15}), 0.05);
    EXPECT_LT(ChangedShare(*before, *after, {0.0, 0.88, 1.0, 0.98}), 0.05);
}
