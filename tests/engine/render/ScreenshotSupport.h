// Runs the executable to take a screenshot and probes what the picture shows where.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// A pixel of a screenshot, 0..255 a channel.
struct Rgb {
    int r = 0, g = 0, b = 0;
    int Luminance() const { return (30 * r + 59 * g + 11 * b) / 100; }
};

inline Rgb PixelAt(const Engine::Texture& shot, int x, int y) {
    const uint32_t p = shot.GetPixel(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}

inline std::string ToText(Rgb p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// A spot or a box of the picture in fractions of its size, x from the left and y from the top, so
// that one probe serves a portrait window and a landscape offscreen frame alike.
struct Area {
    double left, top, right, bottom;
};

// The share of the pixels of `area` for which `match` holds.
template <class Match>
double ShareOf(const Engine::Texture& shot, Area area, Match match) {
    const int x0 = static_cast<int>(area.left * shot.width()), x1 = static_cast<int>(area.right * shot.width());
    const int y0 = static_cast<int>(area.top * shot.height()), y1 = static_cast<int>(area.bottom * shot.height());
    int matched = 0, all = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x, ++all) matched += match(PixelAt(shot, x, y));
    }
    return all ? static_cast<double>(matched) / all : 0.0;
}

// The share of the blocks of two by two pixels of `area` (aligned on even pixels) whose four pixels
// are not all alike: edges drawn finer than a block cut through some; a view drawn at half
// resolution and scaled up cuts through none.
inline double MixedBlocks(const Engine::Texture& shot, Area area) {
    const int x0 = static_cast<int>(area.left * shot.width()) & ~1, x1 = static_cast<int>(area.right * shot.width());
    const int y0 = static_cast<int>(area.top * shot.height()) & ~1, y1 = static_cast<int>(area.bottom * shot.height());
    const auto alike = [](Rgb a, Rgb b) {
        return std::abs(a.r - b.r) < 4 && std::abs(a.g - b.g) < 4 && std::abs(a.b - b.b) < 4;
    };
    int mixed = 0, all = 0;
    for (int y = y0; y + 1 <= y1; y += 2) {
        for (int x = x0; x + 1 <= x1; x += 2, ++all) {
            const Rgb first = PixelAt(shot, x, y);
            mixed += !(alike(first, PixelAt(shot, x + 1, y)) && alike(first, PixelAt(shot, x, y + 1)) &&
                       alike(first, PixelAt(shot, x + 1, y + 1)));
        }
    }
    return all ? static_cast<double>(mixed) / all : 0.0;
}

// What should be where: at least `share` of the pixels of `area` look like `what`.
struct Probe {
    const char* what;
    Area area;
    bool (*looks)(Rgb);
    double share = 1.0;
};

// The probes of `a` and then those of `b`: a screen's common parts and what one view adds.
inline std::vector<Probe> Join(std::vector<Probe> a, const std::vector<Probe>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The probes that fail on `shot`, each with the colour found in the middle of its area.
inline std::vector<std::string> FailedProbes(const Engine::Texture& shot, const std::vector<Probe>& probes) {
    std::vector<std::string> failed;
    for (const Probe& probe : probes) {
        if (ShareOf(shot, probe.area, probe.looks) >= probe.share) continue;
        const int x = static_cast<int>((probe.area.left + probe.area.right) / 2 * shot.width());
        const int y = static_cast<int>((probe.area.top + probe.area.bottom) / 2 * shot.height());
        failed.push_back(std::string(probe.what) + " is " + ToText(PixelAt(shot, x, y)));
    }
    return failed;
}

// The picture turned upside down, as a frame read back in the wrong row order would be.
inline std::shared_ptr<Engine::Texture> UpsideDown(const Engine::Texture& shot) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(shot.width()) * shot.height() * 4);
    for (int y = shot.height() - 1; y >= 0; --y) {
        for (int x = 0; x < shot.width(); ++x) {
            const uint32_t p = shot.GetPixel(x, y);
            for (int shift : {24, 16, 8, 0}) rgba.push_back(static_cast<uint8_t>(p >> shift));
        }
    }
    return Engine::Texture::FromPixels(shot.width(), shot.height(), std::move(rgba));
}

// A test's screenshots: a temporary folder, removed at the end, into which the executable is run
// under Xvfb to take each picture.
class ShotFolder {
public:
    explicit ShotFolder(const std::string& name)
        : _dir(std::filesystem::temp_directory_path() / ("halvane-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_dir);
    }
    ~ShotFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    ShotFolder(const ShotFolder&) = delete;
    ShotFolder& operator=(const ShotFolder&) = delete;

    // The picture the executable writes after `options` (the scene and its frames), with `env` set
    // before it (e.g. "HALVANE_SEED=7 "), from a profile of its own; null, with the test failed, when
    // the run fails or writes nothing readable.
    std::shared_ptr<Engine::Texture> Take(const std::string& name, const std::string& options,
                                          const std::string& env = "") const {
        const auto png = _dir / (name + ".png");
        const std::string command = ScreenshotCommand(env + UNDER_XVFB, options, png, _dir / ("profile-" + name));
        EXPECT_TRUE(Succeeded(std::system(command.c_str()))) << command;
        auto shot = Engine::Texture::FromPngFile(png.string());
        EXPECT_TRUE(shot) << "no readable PNG at " << png;
        return shot;
    }

private:
    std::filesystem::path _dir;
};

// Every probe holds on `shot`, and the probes tell it from the same frame upside down.
inline void ExpectProbesHold(const Engine::Texture& shot, const std::vector<Probe>& probes) {
    EXPECT_EQ(FailedProbes(shot, probes), std::vector<std::string>{});
    EXPECT_NE(FailedProbes(*UpsideDown(shot), probes), std::vector<std::string>{})
        << "the probes tell an upside-down frame";
}

// The executable is there to be run (the build makes it, or HALVANE_BINARY names it).
inline void AssertBinaryBuilt() {
    ASSERT_TRUE(std::filesystem::exists(Binary()))
        << "no executable at " << Binary() << " (build it, or set HALVANE_BINARY)";
}

// Runs the executable under Xvfb with `options` (the scene and its frames), then checks that the PNG
// it wrote is portrait and that the probes hold on it (and not upside down). `name` names the
// temporary folder, removed afterwards.
inline void ExpectPortraitScreenshot(const std::string& name, const std::string& options,
                                     const std::vector<Probe>& probes) {
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder(name);
    auto shot = folder.Take(name, options);
    ASSERT_TRUE(shot);
    EXPECT_LT(shot->width(), shot->height()) << "a portrait window";
    ExpectProbesHold(*shot, probes);
}

// One scene shown alone and what must show on its picture.
struct SceneShot {
    const char* scene;
    std::vector<Probe> probes;
};

// Takes each scene's picture after `frames` (the frame options), in one folder named `name`, and
// checks that each is portrait and that its probes hold on it (and not upside down).
inline void ExpectPortraitScenes(const std::string& name, const std::vector<SceneShot>& shots,
                                 const std::string& frames) {
    ASSERT_NO_FATAL_FAILURE(AssertBinaryBuilt());
    const ShotFolder folder(name);
    for (const SceneShot& shot : shots) {
        SCOPED_TRACE(shot.scene);
        auto picture = folder.Take(shot.scene, frames + " --scene " + shot.scene);
        ASSERT_TRUE(picture);
        EXPECT_LT(picture->width(), picture->height()) << "a portrait window";
        ExpectProbesHold(*picture, shot.probes);
    }
}

}  // namespace Testing
