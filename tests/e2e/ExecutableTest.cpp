// The halvane executable run as a user or a CI job runs it: exit codes and output lines.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "RunSupport.h"
#include "tests/support/ScopedEnv.h"

namespace {

using Testing::Execute;
using Testing::JsonLines;
using Testing::RunResult;

// Runs the built game as a separate process and judges it from outside, by its exit code, its JSON
// output lines, its error text and the files it leaves. Across the tests, 0 means the run did what
// was asked, 1 that it started but fell short, and 2 that its arguments or scenario were refused.
// A run that ends by itself goes through Execute; one that must be caught alive is started with
// SpawnGame, watched through its output file and ended with StopProcess.
class ExecutableTest : public Testing::RunFixture {
protected:
    // The stream is a temporary, so the file is flushed and closed before the path is returned and
    // a game can read it. Writing to a name already used replaces the old text, which lets a loop
    // reuse one name for several scenarios.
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
    // Without this check a run that printed nothing would pass, as the loop below would have no
    // line to examine.
    ASSERT_FALSE(lines.empty());
    for (auto& line : lines) {
        EXPECT_EQ(line["cat"], "log");
        EXPECT_TRUE(line.contains("frame"));
        EXPECT_TRUE(line.contains("time"));
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "profile" / "profile.db"));
}

TEST_F(ExecutableTest, BadArgumentsExitWithTwo) {
    // One case for each kind of refusal: a value that is no number, an unknown option, an unknown
    // trace category, a frame step so small that one second would take 1e300 frames, and a screen
    // too small to play on.
    for (const char* args : {"--frames nope", "--whatever", "--trace nosuchcategory --headless --frames 1",
                             "--headless --fixed-dt 1e-300 --seconds 1", "--headless --screen 10x10 --frames 1"}) {
        EXPECT_EQ(Execute(std::string(args) + " " + Profile()).code, 2) << args;
    }
    // A number the option cannot read strictly is refused with the option's line and the usage.
    const auto errors = dir / "errors.txt";
    // The quotes carry the leading space into the argument. Lenient number readers such as strtol
    // skip it and would accept 5.
    EXPECT_EQ(Execute("--headless --frames ' 5' " + Profile(), errors.string()).code, 2);
    const std::string said = Testing::ReadText(errors);
    // Searching backwards from position 0 can match only at the very start, so this asks that the
    // option's complaint be the first thing on the error stream.
    EXPECT_EQ(said.rfind("halvane: --frames needs a whole number", 0), 0u) << said;
    EXPECT_NE(said.find("Usage: halvane [options]"), std::string::npos) << said;
}

TEST_F(ExecutableTest, ADamagedFontIsPassedOverAndTheGameStarts) {
    // A copy of the face in a data folder searched before the system's: cut at a kilobyte, or
    // with its outlines' offset pointing past its end.
    const auto fonts = dir / "data" / "fonts" / "truetype" / "dejavu";
    std::filesystem::create_directories(fonts);
    const std::string face = Testing::ReadText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // Makes sure the face was really read: the header bytes are indexed below, and cutting at 1024
    // bytes damages only a longer file.
    ASSERT_GT(face.size(), 1024u);
    std::string farOutlines = face;
    // A TrueType file keeps its table count big-endian in bytes 4 and 5. The directory follows at
    // byte 12 in records of 16 bytes, each starting with a four-letter tag, so record 2 starts at
    // 12 + 32 = 44.
    const size_t tables = (size_t(uint8_t(face[4])) << 8) | uint8_t(face[5]);
    for (size_t i = 0; i < tables; ++i) {
        if (face.compare(12 + 16 * i, 4, "glyf") == 0) farOutlines.replace(12 + 16 * i + 8, 4, "\x7f\xff\xff\x00");
    }
    // The game inherits this list. Keeping /usr/share second leaves it an undamaged copy to find
    // once it has refused the first.
    Testing::ScopedEnv data("XDG_DATA_DIRS", ((dir / "data").string() + ":/usr/share").c_str());
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // A kilobyte has room for the header and 63 directory records (12 + 16 * 63 = 1020), so the
    // first case loses table contents and not the directory. Only the second case can name the
    // table at fault, hence the longer reason.
    for (const Case& c : {Case{"cut at a kilobyte", face.substr(0, 1024), "table runs past its end"},
                          Case{"outlines past its end", farOutlines, "its 'glyf' table runs past its end"}}) {
        SCOPED_TRACE(c.name);
        std::ofstream(fonts / "DejaVuSans.ttf", std::ios::binary | std::ios::trunc) << c.bytes;
        const auto errors = dir / "errors.txt";
        RunResult run = Execute("--headless --frames 30 " + Profile(), errors.string());
        EXPECT_EQ(run.code, 0);
        const std::string said = Testing::ReadText(errors);
        EXPECT_NE(said.find("font: '" + (fonts / "DejaVuSans.ttf").string() + "' is not a readable TrueType font: "),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(said.find("no readable"), std::string::npos) << "the system's copy is used: " << said;
    }
}

TEST_F(ExecutableTest, AScreenshotTheRunEndsBeforeIsMissedLoudly) {
    Testing::IgnoreDriverLeaksInRuns();  // the screenshot surface is GL's
    const auto png = dir / "shot.png";
    const auto errors = dir / "errors.txt";
    // Half a second at the headless 60 frames a second is 30 frames, short of the 100th.
    RunResult run = Execute("--headless --frames 100 --seconds 0.5 --screenshot " + png.string() + " " + Profile(),
                            errors.string());
    // The arguments were valid, so this is a failed run (1) and not a refused one (2).
    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(std::filesystem::exists(png));
    const std::string said = Testing::ReadText(errors);
    EXPECT_NE(said.find("no screenshot written to '" + png.string() +
                        "': the run reached --seconds 0.5 after 30 frames, before frame 100"),
              std::string::npos)
        << said;
}

// The categories are registered by the libraries' front doors, before the options are checked.
TEST_F(ExecutableTest, EveryLibrarysTraceCategoryIsKnownToTheCommandLine) {
    RunResult run =
        Execute("--headless --frames 60 --trace log,bus,screen,state,analytics,world,character " + Profile());
    // An unknown category ends the run with 2, so a clean exit already proves that all seven names
    // are registered, even those that print nothing in 60 frames.
    ASSERT_EQ(run.code, 0) << run.out;
    std::set<std::string> seen;
    for (auto& line : JsonLines(run.out)) seen.insert(line["cat"].get<std::string>());
    // Booting to the menu goes through the state machine and shows a screen.
    EXPECT_TRUE(seen.count("state"));
    EXPECT_TRUE(seen.count("screen"));
}

TEST_F(ExecutableTest, HelpAndVersion) {
    // Help asked for goes to standard output, while the usage shown after a bad argument goes to
    // the error stream.
    RunResult help = Execute("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--scenario"), std::string::npos);
    RunResult version = Execute("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_NE(version.out.find("halvane"), std::string::npos);
}

TEST_F(ExecutableTest, ScenarioPrintsOneLinePerStepAndEndsTheRun) {
    // Five steps of five kinds give results numbered 0 to 4. No trace is asked for, so the output
    // can be counted as results alone, and no frame limit is given, so the scenario's end is what
    // stops the run.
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
    // Nesting this deep would exhaust the stack of a parser that recurses for each bracket; the
    // game has to refuse it with 2 and not crash.
    const std::string deep = std::string(150'000, '[') + std::string(150'000, ']');
    // In three of the files the first step is valid, so empty output shows that the whole file is
    // checked before step 0 runs. The faults are a key step without its "down", the largest signed
    // 64-bit frame count, a misspelt member and the deep nesting.
    const std::string files[] = {
        R"([{"wait": 1}, {"key": "W"}])",
        R"([{"frames": 9223372036854775807}])",
        R"([{"wait": 1}, {"hold": "W", "secnods": 2}])",
        R"([{"wait": 1, "note": )" + deep + "}]",
    };
    for (const std::string& text : files) {
        std::string file = WriteFile("bad.json", text);
        RunResult run = Execute("--headless --scenario " + file + " " + Profile());
        // The message is cut to 60 characters because the last file holds 300,000 brackets.
        EXPECT_EQ(run.code, 2) << text.substr(0, 60);
        EXPECT_EQ(run.out, "") << "no step ran";
    }
}

TEST_F(ExecutableTest, ARunCutShortReportsTheStepsItLeftAndFails) {
    // One step that finishes at once, one that waits a whole day and one behind it, so that any
    // early end leaves exactly one step done, one unfinished and one never begun.
    std::string file = WriteFile("long.json", R"([{"frames": 1}, {"wait": 86400}, {"key": "W", "down": true}])");
    struct Case {
        const char* name;
        const char* options;  // empty: stopped by SIGTERM
        const char* why;
    };
    const Case cases[] = {
        {"--frames", "--frames 10", "the run reached --frames 10"},
        {"--seconds", "--seconds 0.5", "the run reached --seconds 0.5"},
        {"a termination signal", "", "the run was stopped by a signal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult run;
        if (*c.options) {
            run = Execute(std::string("--headless ") + c.options + " --scenario " + file + " " + Profile());
        } else {
            auto out = dir / "signal.out";
            pid_t game = Testing::SpawnGame(
                {"--headless", "--scenario", file, "--profile-dir", (dir / "profile").string()}, out);
            // The signal may be sent only after the first result is out. Sent earlier, it could
            // stop the game before step 0 was done, and the first line would not be ok.
            ASSERT_TRUE(Testing::WaitUntil([&] { return !JsonLines(Testing::ReadText(out)).empty(); },
                                           std::chrono::seconds(60)));
            run.code = Testing::StopProcess(game);
            // Read after the stop, since the lines for the two steps left over are written as the
            // run ends.
            run.out = Testing::ReadText(out);
        }
        EXPECT_EQ(run.code, 1);
        auto lines = JsonLines(run.out);
        ASSERT_EQ(lines.size(), 3u) << run.out;
        EXPECT_TRUE(lines[0]["ok"].get<bool>());
        EXPECT_EQ(lines[1]["error"], std::string("did not finish: ") + c.why);
        EXPECT_EQ(lines[2]["error"], std::string("not run: ") + c.why);
    }
}

TEST_F(ExecutableTest, ATouchStepReachesTheGameInputInEveryBuild) {
    // The touch waits for the menu, and the frame after each phase lets the game take in the press
    // before the release comes.
    std::string file = WriteFile("touch.json", R"([{"expect": {"state": "Menu"}, "within": 2},
        {"touch": {"id": 0, "x": 600, "y": 300, "phase": "down"}}, {"frames": 1},
        {"touch": {"id": 0, "x": 600, "y": 300, "phase": "up"}}, {"frames": 1}])");
    RunResult run = Execute("--headless --trace bus --scenario " + file + " " + Profile());
    EXPECT_EQ(run.code, 0);
    std::vector<std::string> input;
    for (const auto& line : JsonLines(run.out)) {
        // Step results share the output with the trace and have no event, so they read as empty
        // and are passed over.
        std::string event = line.value("event", "");
        if (event == "OnRotationStart" || event == "OnRightUntap") input.push_back(event);
        // The coordinates are compared as JSON text, in which 600 and 600.0 differ.
        if (event == "OnRightTap") input.push_back(event + " " + line["vec.x"].dump() + " " + line["vec.y"].dump());
    }
    // A finger on the right half of the 720 pixel wide screen turns the camera.
    EXPECT_EQ(input, (std::vector<std::string>{"OnRotationStart", "OnRightTap 600 300", "OnRightUntap"})) << run.out;
}

TEST_F(ExecutableTest, TheHeadlessScreenIsPortraitUnlessToldOtherwise) {
    struct Case {
        const char* options;
        uint32_t width, height;
    };
    Testing::IgnoreDriverLeaksInRuns();  // the screenshot is drawn by GL
    for (const Case& c : {Case{"", 720, 1280}, Case{"--screen 1280x720", 1280, 720}}) {
        SCOPED_TRACE(c.options);
        // Both cases write the same file, so the second passes only if its run replaces the first
        // picture.
        auto png = dir / "shot.png";
        RunResult run = Execute(std::string("--headless --frames 3 --screenshot ") + png.string() + " " + c.options +
                                " " + Profile());
        ASSERT_EQ(run.code, 0);
        // The PNG header: the width and the height, big-endian, at bytes 16 and 20.
        std::string header = Testing::ReadText(png).substr(0, 24);
        ASSERT_EQ(header.size(), 24u);
        // For 720 the bytes are 0, 0, 2, 208, giving 2 * 256 + 208. Without the cast to uint8_t,
        // 208 would be negative where char is signed and would set all the higher bits.
        auto word = [&](size_t at) {
            return uint32_t(uint8_t(header[at])) << 24 | uint32_t(uint8_t(header[at + 1])) << 16 |
                   uint32_t(uint8_t(header[at + 2])) << 8 | uint32_t(uint8_t(header[at + 3]));
        };
        EXPECT_EQ(word(16), c.width);
        EXPECT_EQ(word(20), c.height);
    }
}

TEST_F(ExecutableTest, TheProcessTraceReportsTheFirstFrameAndEachScreenWithItsCpuTimeAndMemory) {
    RunResult run = Execute("--headless --frames 12 --trace process " + Profile());
    ASSERT_EQ(run.code, 0);
    std::vector<std::string> moments;
    double lastCpu = 0;
    for (auto& line : JsonLines(run.out)) {
        ASSERT_EQ(line["cat"], "process");
        // The first frame's "what" is empty, which is why its expected entry ends in a space.
        moments.push_back(line["event"].get<std::string>() + " " + line["what"].get<std::string>());
        const double cpu = line["cpu_ms"].get<double>();
        // Equal readings are allowed, as two moments may fall within one tick of the clock; the
        // check after the loop rules out a clock stuck at zero.
        EXPECT_GE(cpu, lastCpu) << "CPU time runs backwards at " << moments.back();
        lastCpu = cpu;
        EXPECT_GT(line["rss_kb"].get<long>(), 1024) << moments.back();
    }
    EXPECT_EQ(moments, (std::vector<std::string>{"first_frame ", "screen Loading", "screen Menu"}))
        << "each screen once, as it is first shown";
    EXPECT_GT(lastCpu, 0);
}

TEST_F(ExecutableTest, AHeadlessRunLoadsNoWindowGLOrSoundLibrary) {
    // Binding them and all they pull in (the display servers' and sound servers' clients) took a
    // good third of a headless start-up; a headless run uses none of them, sound included.
    const auto out = dir / "menu.out";
    // No frame limit is given, so the game is still running when its memory map is read.
    pid_t game =
        Testing::SpawnGame({"--headless", "--trace", "process", "--profile-dir", (dir / "profile").string()}, out);
    ASSERT_GT(game, 0);
    // Waiting for the menu means that libraries loaded at any point of the start-up are in the map
    // too.
    const bool atMenu = Testing::WaitUntil(
        [&] { return Testing::ReadText(out).find(R"("what":"Menu")") != std::string::npos; }, std::chrono::seconds(60));
    // The map disappears with the process, so it is read before the stop. The assertions come
    // after the stop, so that a failure leaves no game running.
    const std::string maps = Testing::ReadText("/proc/" + std::to_string(game) + "/maps");
    Testing::StopProcess(game);
    ASSERT_TRUE(atMenu) << Testing::ReadText(out);
    // An empty map would contain none of the unwanted libraries and pass unnoticed; libc has to be
    // in a real one.
    ASSERT_NE(maps.find("libc.so"), std::string::npos) << "the process's libraries were not read";
    // Names are matched as parts of paths, so "libGL" also catches libGLX and libGLdispatch.
    for (const char* library : {"libSDL2", "libepoxy", "libopenal", "libGL", "libEGL", "libX11", "libpulse"}) {
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded:\n" << maps;
    }
}
