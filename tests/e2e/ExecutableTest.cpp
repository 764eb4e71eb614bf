// The halvane executable run as a user or a CI job runs it: exit codes and output lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "RunSupport.h"

namespace {

using Testing::Execute;
using Testing::JsonLines;
using Testing::RunResult;

class ExecutableTest : public Testing::RunFixture {
protected:
    std::string WriteFile(const std::string& name, const std::string& text) const {
        auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

}  // namespace

TEST_F(ExecutableTest, HeadlessRunForAFixedNumberOfFramesExitsCleanlyWithTraceLines) {
    RunResult run = Execute("--headless --frames 120 --trace log " + Profile());
    EXPECT_EQ(run.code, 0);
    auto lines = JsonLines(run.out);
    ASSERT_FALSE(lines.empty());
    for (auto& line : lines) {
        EXPECT_EQ(line["cat"], "log");
        EXPECT_TRUE(line.contains("frame"));
        EXPECT_TRUE(line.contains("time"));
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "profile" / "profile.db"));
}

TEST_F(ExecutableTest, BadArgumentsExitWithTwo) {
    for (const char* args : {"--frames nope", "--whatever", "--trace nosuchcategory --headless --frames 1"}) {
        EXPECT_EQ(Execute(std::string(args) + " " + Profile()).code, 2) << args;
    }
}

TEST_F(ExecutableTest, HelpAndVersion) {
    RunResult help = Execute("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--scenario"), std::string::npos);
    RunResult version = Execute("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_NE(version.out.find("halvane"), std::string::npos);
}

TEST_F(ExecutableTest, ScenarioPrintsOneLinePerStepAndEndsTheRun) {
    std::string file = WriteFile("s.json", R"([{"wait": 0.5}, {"hold": "W", "seconds": 0.25},
        {"touch": {"id": 0, "x": 10, "y": 10, "phase": "down"}}, {"pointer": {"x": 5, "y": 5, "pressed": true}},
        {"frames": 3}])");
    RunResult run = Execute("--headless --scenario " + file + " " + Profile());
    EXPECT_EQ(run.code, 0);
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["step"], i);
        EXPECT_TRUE(lines[i]["ok"].get<bool>());
    }
    EXPECT_EQ(lines[0]["frame"], 30) << "half a second at 60 frames a second";
}

TEST_F(ExecutableTest, MalformedScenarioIsRejectedBeforeAnythingRuns) {
    std::string file = WriteFile("bad.json", R"([{"wait": 1}, {"key": "W"}])");
    RunResult run = Execute("--headless --scenario " + file + " " + Profile());
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "") << "no step ran";
}
