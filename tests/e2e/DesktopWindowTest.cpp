// The game in a real window on a virtual X display, driven by synthetic X input as a player's mouse
// would drive it: the window fits the display and a click on a button lands on that button.
//
// Needs Xvfb (skipped without it) and xdotool. Every wait is bounded.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Testing::ReadText;
using Testing::StopProcess;
using Testing::WaitUntil;

// Under the sanitizers a start takes several seconds; none of these waits is reached when all is well.
constexpr auto START_TIMEOUT = 60s;
constexpr auto EVENT_TIMEOUT = 20s;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The first traced line of `category` with `event` (and, if given, `screen`), or null.
nlohmann::json FindLine(const std::string& out, const std::string& category, const std::string& event,
                        const std::string& screen = {}) {
    for (const nlohmann::json& line : Testing::JsonLines(out)) {
        if (line.value("cat", "") == category && line.value("event", "") == event &&
            (screen.empty() || line.value("screen", "") == screen)) {
            return line;
        }
    }
    return nullptr;
}

// An X server of its own for the test, on a display number it picks itself.
class VirtualDisplay {
public:
    bool Start(const std::string& screen) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        _pid =
            Testing::Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"});
        ::close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        auto end = Clock::now() + START_TIMEOUT;
        while (_pid > 0 && number.find('\n') == std::string::npos && Clock::now() < end) {
            if (::poll(&ready, 1, 100) <= 0) continue;
            char c[16];
            ssize_t n = ::read(fds[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, static_cast<size_t>(n));
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos) return false;
        _display = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    ~VirtualDisplay() { StopProcess(_pid); }
    const std::string& name() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

class DesktopWindowTest : public Testing::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(OnPath("xdotool")) << "xdotool is missing (scripts/setup installs it)";
        ASSERT_TRUE(display.Start("1280x1024x24")) << "Xvfb did not start";
        ::setenv("DISPLAY", display.name().c_str(), 1);
        Testing::IgnoreDriverLeaksInRuns();
    }
    void TearDown() override {
        StopProcess(game);
        RunFixture::TearDown();
    }
    VirtualDisplay display;
    pid_t game = -1;
};

}  // namespace

TEST_F(DesktopWindowTest, TheWindowFitsTheDisplayAndAClickOnAButtonActs) {
    const std::filesystem::path out = dir / "window.out";
    game = Testing::SpawnGame(
        {"--trace", "screen", "--seconds", "120", "--profile-dir", (dir / "window-profile").string()}, out);
    ASSERT_GT(game, 0);
    std::string window;
    ASSERT_TRUE(
        WaitUntil([&] { return !(window = Output("xdotool search --name '^Halvane$'")).empty(); }, START_TIMEOUT))
        << ReadText(out);
    window = window.substr(0, window.find('\n'));
    ASSERT_TRUE(WaitUntil([&] { return !FindLine(ReadText(out), "screen", "show", "Menu").is_null(); }, START_TIMEOUT))
        << ReadText(out);

    // 90% of the display's 1024 rows at most, the portrait shape kept.
    std::string geometry = Output("xdotool getwindowgeometry --shell " + window);
    auto number = [&](const std::string& key) {
        size_t at = geometry.find(key + "=");
        return at == std::string::npos ? -1 : std::atoi(geometry.c_str() + at + key.size() + 1);
    };
    const int width = number("WIDTH"), height = number("HEIGHT");
    EXPECT_EQ(height, 921) << geometry;
    EXPECT_EQ(width, 518) << geometry;
    ASSERT_GT(width, 0);

    // Where the Next arrow is on a screen of the window's size, as the game lays it out headless.
    std::ofstream(dir / "find.json") << R"([{"expect": {"screen": "Menu"}, "within": 5}, {"tap": "Next"}])";
    Testing::RunResult found = Testing::Execute("--headless --screen " + std::to_string(width) + "x" +
                                                std::to_string(height) + " --scenario " + (dir / "find.json").string() +
                                                " --profile-dir " + (dir / "headless-profile").string());
    ASSERT_EQ(found.code, 0) << found.out;
    nlohmann::json tap = Testing::JsonLines(found.out).back();
    ASSERT_TRUE(tap.contains("details")) << found.out;
    const int x = std::stoi(tap["details"]["x"].get<std::string>());
    const int y = height - std::stoi(tap["details"]["y"].get<std::string>());  // X counts rows from the top

    ASSERT_EQ(std::system(("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                           " click 1")
                              .c_str()),
              0);
    ASSERT_TRUE(WaitUntil([&] { return !FindLine(ReadText(out), "screen", "click").is_null(); }, EVENT_TIMEOUT))
        << "the click at (" << x << ", " << y << ") never reached a button\n"
        << ReadText(out);
    nlohmann::json click = FindLine(ReadText(out), "screen", "click");
    EXPECT_EQ(click["screen"], "Menu");
    EXPECT_EQ(click["element"], "Next");
    EXPECT_EQ(StopProcess(game), 0) << "a run stopped by a signal with no scenario ends cleanly";
    game = -1;
}
