// The screenshot step: the picture is written after the frame that follows the step is drawn, and
// the step ends only then, failed when it could not be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Scenario.h"
#include "app/ScreenshotStep.h"
#include "tests/support/EngineFixture.h"

namespace {

class ScreenshotStepTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        App::RegisterScreenshotStep(scenario);
        scenario.SetOutput([this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
    }
    App::Scenario scenario;
    std::vector<nlohmann::json> lines;
};

}  // namespace

TEST_F(ScreenshotStepTest, ThePictureIsTakenOnceTheNextFrameIsDrawnAndAFailedWriteFailsTheStep) {
    for (const bool writes : {true, false}) {
        SCOPED_TRACE(writes ? "written" : "not written");
        lines.clear();
        ASSERT_TRUE(scenario.LoadText(R"([{"screenshot": "a.png"}, {"frames": 1}])", "t").IsOk());
        std::vector<std::string> asked;
        const auto write = [&](const std::string& file) {
            asked.push_back(file);
            return writes;
        };
        EXPECT_TRUE(scenario.Advance());
        EXPECT_TRUE(lines.empty()) << "the frame is not drawn yet";
        Step(1);
        App::TakeRequestedScreenshot(write);
        App::TakeRequestedScreenshot(write);  // once only
        EXPECT_EQ(asked, std::vector<std::string>{"a.png"});
        scenario.Advance();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["ok"].get<bool>(), writes) << lines[0].dump();
        if (writes) {
            EXPECT_EQ(lines[0]["details"]["file"], "a.png");
        } else {
            EXPECT_EQ(lines[0]["error"], "the picture could not be written to 'a.png'");
        }
        // Nothing asked any more: later frames write nothing.
        App::TakeRequestedScreenshot(write);
        EXPECT_EQ(asked.size(), 1u);
    }
}
