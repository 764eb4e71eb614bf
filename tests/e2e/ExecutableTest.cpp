// The halvane executable run as a user or a CI job runs it: exit codes and output lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

namespace {

struct RunResult {
    int code = -1;
    std::string out;
};

RunResult Execute(const std::string& args) {
    std::string command = std::string(HALVANE_BINARY) + " " + args + " 2>/dev/null";
    RunResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(start, end - start);
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
        start = end + 1;
    }
    return lines;
}

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("halvane-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Profile() const { return "--profile-dir " + (dir / "profile").string(); }
    std::string WriteFile(const std::string& name, const std::string& text) const {
        auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::filesystem::path dir;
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
