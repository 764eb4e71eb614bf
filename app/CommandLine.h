// The halvane executable's command-line options, parsed and checked before anything starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace App {

// Frame steps --fixed-dt accepts, in seconds: below the least, a second of game time takes more
// frames than a run can get through; above the most, the simulation skips whole moves.
inline constexpr double MIN_FIXED_DELTA = 0.001;
inline constexpr double MAX_FIXED_DELTA = 1.0;
// Sides --screen accepts, in pixels.
inline constexpr int MIN_SCREEN_SIDE = 64;
inline constexpr int MAX_SCREEN_SIDE = 8192;
// Pixels a --screenshot may have: its frame is drawn, read back and encoded, a few copies of it
// at once, and one run should not take gigabytes for it.
inline constexpr long MAX_SCREENSHOT_PIXELS = 4096L * 4096L;

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<long> frames;        // stop after this many frames
    std::optional<double> seconds;     // stop after this much game time (unscaled)
    std::optional<double> fixedDelta;  // every frame advances by exactly this many seconds
    // The screen headless, and the size a window opens at before it is fitted to the display.
    int screenWidth = Engine::Input::DEFAULT_SCREEN_WIDTH;
    int screenHeight = Engine::Input::DEFAULT_SCREEN_HEIGHT;
    std::optional<std::string> profileDir;
    std::vector<std::string> trace;  // categories, from a comma-separated list
    std::optional<std::string> scenario;
    std::optional<std::string> scene;       // start in this scene instead of the boot scene
    std::optional<std::string> screenshot;  // PNG written after the last of --frames N
    bool dumpProfile = false;               // print the saved profile as JSON and exit
    std::optional<std::string> services;    // the online services' address; none: started in-process
    bool offline = false;                   // no online services at all
    std::optional<std::string> playerName;  // the leaderboard sign-in's name; none: the login's
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the arguments were good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
std::string VersionText();

}  // namespace App
