// Runs the executable to take a screenshot and measures what the picture shows.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>

#include "engine/render/Texture.h"

// The build defines the binary's path; without it, the release preset's output, relative to the
// repository root (where tests run). HALVANE_BINARY in the environment wins over both.
#ifndef HALVANE_BINARY
#define HALVANE_BINARY "build/release/app/halvane"
#endif

namespace Testing {

inline std::string Binary() {
    const char* env = std::getenv("HALVANE_BINARY");
    return env && *env ? env : HALVANE_BINARY;
}

// The GL driver is unloaded at exit, taking with it the only pointers to what it allocated; a
// sanitizer build would report that as leaks of ours. Leaks are checked by the other tests.
inline std::string WithoutLeakCheck() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = asan && *asan ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
    return "ASAN_OPTIONS='" + options + "' ";
}

inline bool OnPath(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// xvfb-run's default screen is smaller than the window: give it room for all of it.
inline constexpr const char* UNDER_XVFB = "xvfb-run -a -s '-screen 0 1024x1400x24' ";

// The command that starts the executable (after `prefix`) with `options`, writing `png`.
inline std::string ScreenshotCommand(const std::string& prefix, const std::string& options,
                                     const std::filesystem::path& png, const std::filesystem::path& profile) {
    return WithoutLeakCheck() + prefix + Binary() + " " + options + " --screenshot " + png.string() +
           " --profile-dir " + profile.string() + " >/dev/null 2>&1";
}

inline bool Succeeded(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// Distinct colours on every other pixel of every other row.
inline size_t DistinctColours(const Engine::Texture& shot) {
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.GetPixel(x, y));
    }
    return colours.size();
}

}  // namespace Testing
