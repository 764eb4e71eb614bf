// The story played as a new player plays it, by the real executable on a fixed seed, from the main
// scene started with the story: the intro comic read, its wordless pages turning by themselves, the
// last shot; the prologue's cut-scenes and hints; its one machine walked to and worked through its
// skill check, whose hint holds the pointer while it is read; the crate and the disc picked up; the
// altered employee met; the way out in the lift; and the finish comic read to the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunSupport.h"

using Testing::Execute;
using Testing::RunResult;
using Testing::Traced;

namespace {

class StoryRideTest : public Testing::RunFixture {};

TEST_F(StoryRideTest, ANewPlayerReadsTheIntroPlaysThePrologueToTheLiftAndReadsTheFinishComic) {
    const std::vector<nlohmann::json> lines =
        PlayScenario("tests/e2e/scenarios/PlayTheStory.json", 40, "--scene Story --trace state,tutorial", "3");

    // Both comics from their first page, each page once, in order: the intro to its last shot, the
    // finish comic after it to its last page.
    std::vector<std::string> pages;
    for (const auto& line : Traced(lines, "tutorial", "story_page")) {
        pages.push_back(line["comic"].get<std::string>() + std::to_string(line["page"].get<int>()));
    }
    EXPECT_EQ(pages,
              (std::vector<std::string>{"IntroCinematic0", "IntroCinematic1", "IntroCinematic2", "IntroCinematic3",
                                        "IntroCinematic4", "IntroCinematic5", "PrologueFinish0", "PrologueFinish1",
                                        "PrologueFinish2", "PrologueFinish3"}));

    // Every hint of the script, and the check's over the machine work, which went back to the work.
    std::vector<std::string> hints;
    for (const auto& line : Traced(lines, "tutorial", "story_hint")) {
        hints.push_back(line["text"].get<std::string>() + " > " + line["back"].get<std::string>());
    }
    EXPECT_EQ(hints,
              (std::vector<std::string>{
                  "Let's do the machine > Prologue", "Tap when the arrow\non green marker > Machine",
                  "Don't forget to\npick up stuff > Prologue", "Oh, watch out,\nthis is an altered employee > Prologue",
                  "You shouldn't really\nlet them reach you > Prologue",
                  "You can escape in the elevator\nwhen all machines\nare finished > Prologue"}));

    std::vector<std::string> states;
    for (const auto& line : Traced(lines, "state", "transition")) states.push_back(line["to"]);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(states.end() - 3, states.end()),
              (std::vector<std::string>{"Prologue", "PrologueFinish", "Menu"}));

    const RunResult dump = Execute("--dump-profile " + Profile());
    ASSERT_EQ(dump.code, 0);
    EXPECT_EQ(nlohmann::json::parse(dump.out, nullptr, false)["IsPrologueShown"], 1) << "saved as shown";
}

}  // namespace
