// Scenario files that expect GameState fields, run by the executable: a field the game does not
// know stops the run before it starts, saying which; known ones are read from the running game.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <string>

#include "RunSupport.h"

namespace {

class FieldExpectTest : public Testing::RunFixture {
protected:
    // Runs the executable with `args`; its exit code, and standard output and error together.
    Testing::RunResult ExecuteWithErrors(const std::string& args) const {
        // A failed popen returns this result as constructed, with no output gathered.
        Testing::RunResult run;
        // The shell joins standard error to standard output, so one pipe carries the refusal
        // message along with any step lines.
        FILE* pipe = popen((std::string(HALVANE_BINARY) + " " + args + " 2>&1").c_str(), "r");
        if (!pipe) return run;
        // Reads until end of file before pclose, since closing early could cut off a child that is
        // still writing. Appending by count keeps each chunk at its real length, with no
        // terminator needed.
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
        int status = pclose(pipe);
        // The exit status means something only after a normal exit; otherwise -1 is stored, which
        // no real exit code (0 to 255) can equal.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
};

}  // namespace

TEST_F(FieldExpectTest, AnUnknownFieldIsRefusedWithExitTwoBeforeAnyStepRuns) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // run starts. The valid wait comes first on purpose: had steps run before the whole file was
    // checked, it would have left a result line.
    std::ofstream(dir / "bad.json")
        << R"([{"wait": 0.1}, {"expect": {"field": "TotalMachine", "atLeast": 1}, "within": 5}])";
    Testing::RunResult run =
        ExecuteWithErrors("--headless --scenario " + (dir / "bad.json").string() + " " + Profile());
    EXPECT_EQ(run.code, 2);
    // Steps count from zero: the wait is step 0, the expectation step 1.
    EXPECT_NE(run.out.find("step 1 ('expect'): 'expect.field' names no GameState field 'TotalMachine'"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(Testing::JsonLines(run.out).empty()) << "no step ran: " << run.out;
}

TEST_F(FieldExpectTest, KnownFieldsAreReadFromTheRunningGame) {
    std::ofstream(dir / "good.json") << R"([{"expect": {"state": "Menu"}, "within": 2},
        {"expect": {"field": "RoomIndex", "equals": 0}}, {"expect": {"field": "Hearts", "atLeast": 1}},
        {"expect": {"field": "IsLightOn", "equals": true}}, {"expect": {"field": "prevState", "equals": "Loading"}},
        {"expect": {"field": "TotalMachines", "atLeast": 1}, "within": 0.25}])";
    Testing::RunResult run =
        Testing::Execute("--headless --scenario " + (dir / "good.json").string() + " " + Profile());
    // Exit code 1 means a step failed while running, unlike the 2 of a refused file.
    EXPECT_EQ(run.code, 1) << "the last step finds no machine on the menu";
    auto lines = Testing::JsonLines(run.out);
    // The failing step reports a line too, so six steps give six lines; the assertion also guards
    // the indexing below.
    ASSERT_EQ(lines.size(), 6u) << run.out;
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(lines[i]["ok"].get<bool>()) << lines[i].dump();
    EXPECT_EQ(lines[4]["details"]["prevState"], "Loading");
    EXPECT_EQ(lines[5]["error"], "TotalMachines is 0, not at least 1");
}

TEST_F(FieldExpectTest, ACharacterExpectationNamesWhatItLooksAtAndSaysWhatItFound) {
    std::ofstream(dir / "empty.json") << R"([{"expect_character": {}}])";
    Testing::RunResult run =
        ExecuteWithErrors("--headless --scenario " + (dir / "empty.json").string() + " " + Profile());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(
        run.out.find("'expect_character' must name 'body_shown', 'heading', 'x', 'z', 'view', 'name' and/or 'skin'"),
        std::string::npos)
        << run.out;

    // Waiting for the menu first makes the second step fail for lack of a character there, not
    // because loading is unfinished.
    std::ofstream(dir / "menu.json") << R"([{"expect": {"state": "Menu"}, "within": 2},
        {"expect_character": {"body_shown": true}, "within": 0.2}])";
    run = Testing::Execute("--headless --scenario " + (dir / "menu.json").string() + " " + Profile());
    EXPECT_EQ(run.code, 1);
    auto lines = Testing::JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[1]["error"], "expect_character: no controlled character") << "the menu has none";
}
