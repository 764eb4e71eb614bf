// The companions and the graphics setting played by the real executable as a player plays them.
// On a profile past the level that opens the companions and owning all but Orange, the first item
// box of a ride gives Orange, which the profile keeps; in the next run the player picks Orange on
// the picker and starts a ride, drawn in a window under Xvfb, where Orange stands in the companion
// anchor beside the in-run display. And from the battle pass the player opens the graphics
// setting and flips it to the fast choice: the next frames draw the preview without its shadow
// and sparks and in blocks of two by two pixels, where the pretty choice drew them finely, and the
// choice is saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunSupport.h"
#include "tests/engine/render/CompanionProbes.h"
#include "tests/engine/render/ScreenshotSupport.h"

using Testing::RunResult;

namespace {

// Seeds under which the ride's first item box gives the companion (one box in twenty does); should
// the game's sources of chance change, later seeds are tried, as a player rides again.
constexpr int BOX_SEEDS[] = {61, 89};
constexpr int MOST_RIDES = 40;

class CompanionRideTest : public Testing::RunFixture {
protected:
    // Runs `scenario` in a window under Xvfb, writing the frame after `frames` to `png`; the run's
    // output, checked as a scenario of `steps` steps that passed.
    void RunWindowed(const std::string& scenario, int steps, int frames, const std::filesystem::path& png) {
        const std::string out = (dir / "out.txt").string(), errors = (dir / "errors.txt").string();
        const std::string command = Testing::WithoutLeakCheck() + "HALVANE_SEED=3 " + Testing::UNDER_XVFB +
                                    Testing::Binary() + " --fixed-dt 0.02 --frames " + std::to_string(frames) +
                                    " --scenario tests/e2e/scenarios/" + scenario + ".json --screenshot " +
                                    png.string() + " " + Profile() + " >'" + out + "' 2>'" + errors + "'";
        RunResult run;
        run.code = WEXITSTATUS(std::system(command.c_str()));
        run.out = Testing::ReadText(out);
        Testing::PassedScenario(run, steps, errors);
    }
};

}  // namespace

TEST_F(CompanionRideTest, ACompanionFromAnItemBoxIsPickedAndStandsBesideTheDisplayInTheNextRide) {
    if (!Testing::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the ride was not drawn";
    PrepareProfile({{"Exp", "8000"},
                    {"SpSessionsCount", "3"},
                    {"IsLobbyHintShown", "1"},
                    {"UnlockedRabubas", "'{\"Blue\": true, \"Green\": true, \"Pink\": true, \"Purple\": true}'"}});
    nlohmann::json saved;
    bool found = false;
    for (int ride = 0; ride < MOST_RIDES && !found; ++ride) {
        const int seed = ride < 2 ? BOX_SEEDS[ride] : ride;
        PlayScenario("tests/e2e/scenarios/CompanionFromAnItemBox.json", 9, "", std::to_string(seed).c_str());
        saved = SavedProfile();
        ASSERT_TRUE(saved.contains("UnlockedRabubas")) << saved.dump();
        found = saved["UnlockedRabubas"].value("Orange", false);
    }
    ASSERT_TRUE(found) << "no item box gave the companion in " << MOST_RIDES << " rides: " << saved.dump();
    EXPECT_EQ(saved.value("PickedRabuba", 0), 0) << "found, not picked yet";

    const auto png = dir / "next-ride.png";
    RunWindowed("CompanionPickedForTheNextRide", 15, 450, png);
    auto shot = Engine::Texture::FromPngFile(png.string());
    ASSERT_TRUE(shot) << "no readable PNG at " << png;
    Testing::ExpectProbesHold(*shot, {{"Orange in the anchor", Testing::ANCHOR, Testing::OrangeFur, 0.3}});
    EXPECT_EQ(SavedProfile().value("PickedRabuba", -1), 1);
}

TEST_F(CompanionRideTest, TheGraphicsSettingFlippedToFastDrawsTheNextFramesTheCheaperWayAndIsSaved) {
    if (!Testing::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: the setting was not drawn";
    // A player who has ridden: the battle pass shows its settings.
    PrepareProfile({{"SpSessionsCount", "3"}});
    const auto pretty = dir / "pretty.png", fast = dir / "fast.png";
    RunWindowed("GraphicsSettingShown", 8, 200, pretty);
    RunWindowed("GraphicsSwitchedToFast", 13, 250, fast);
    auto prettyShot = Engine::Texture::FromPngFile(pretty.string());
    auto fastShot = Engine::Texture::FromPngFile(fast.string());
    ASSERT_TRUE(prettyShot && fastShot);
    Testing::ExpectPrettyPreview(*prettyShot);
    Testing::ExpectFastPreview(*fastShot);
    EXPECT_EQ(SavedProfile().value("IsPrettyGraphics", -1), 0);
}
