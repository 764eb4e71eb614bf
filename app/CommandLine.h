// The halvane executable's command-line options, parsed and checked before anything starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<long> frames;          // stop after this many frames
    std::optional<double> seconds;       // stop after this much game time (unscaled)
    std::optional<double> fixedDelta;    // every frame advances by exactly this many seconds
    std::optional<std::string> profileDir;
    std::vector<std::string> trace;      // categories, from a comma-separated list
    std::optional<std::string> scenario;
    std::optional<std::string> scene;       // start in this scene instead of the boot scene
    std::optional<std::string> screenshot;  // PNG written after the last of --frames N
    bool dumpProfile = false;               // print the saved profile as JSON and exit
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the arguments were good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
std::string VersionText();

}  // namespace App
