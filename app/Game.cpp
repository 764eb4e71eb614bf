#include "app/Game.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/Boot.h"
#include "app/CharacterLook.h"
#include "app/CharacterSteps.h"
#include "app/FrameTiming.h"
#include "app/GameSteps.h"
#include "app/OnlineServices.h"
#include "app/ProcessTrace.h"
#include "app/Scenario.h"
#include "app/ScreenshotStep.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/ProfileLocation.h"
#include "engine/render/Graphics.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/services/Services.h"
#include "game/core/Core/GameState.h"
#include "game/online/External/AuthController.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace App {
namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_INPUT = 2;

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

// The log as trace lines, for the rest of the process: the shutdown and what follows it log too.
Engine::Subscription g_logTrace;

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "halvane: %s\n", message.c_str());
    return code;
}

// Reads the profile and changes nothing: no directory made, no lock taken, nothing moved aside.
int DumpProfile(const std::optional<std::filesystem::path>& explicitDir) {
    auto directory =
        Engine::ProfileLocation::ResolveDirectory("halvane", explicitDir, Engine::ProfileLocation::ProcessEnvironment);
    auto dump = directory.IsOk()
                    ? Core::GameState::DumpProfile(directory.Value() / Engine::ProfileLocation::STORE_FILE_NAME)
                    : Engine::Result<std::string>::Failure(directory.Error());
    if (!dump.IsOk()) return Fail(EXIT_FAILED, dump.Error());
    std::printf("%s\n", dump.Value().c_str());
    return EXIT_OK;
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Switches the categories on; fails naming the first that is not registered.
Engine::Status EnableTraces(const std::vector<std::string>& categories) {
    for (const std::string& category : categories) {
        if (category != "all" && !Engine::Trace::IsRegistered(category)) {
            std::string known;
            for (auto& [name, description] : Engine::Trace::Categories()) known += " " + name;
            return Engine::Status::Failure("unknown trace category '" + category + "' (known:" + known + ", all)");
        }
        Engine::Trace::Enable(category);
    }
    if (Engine::Trace::Enabled("log")) {
        // The log goes to standard output as trace lines; echoing it as well would double it.
        Engine::Log::SetEcho(false);
        g_logTrace = Engine::Log::Subscribe([](Engine::LogLevel level, std::string_view message) {
            Engine::Trace::Emit("log", Engine::Log::LevelName(level), {Engine::Field("message", message)});
        });
    }
    return Engine::Status::Success();
}

// The store file of the saved profile, its directory made ready.
Engine::Result<std::filesystem::path> LocateProfile(const Options& options) {
    std::optional<std::filesystem::path> explicitDir;
    if (options.profileDir) explicitDir = std::filesystem::path(*options.profileDir);
    auto location = Engine::ProfileLocation::Prepare("halvane", explicitDir);
    if (!location.IsOk()) return Engine::Result<std::filesystem::path>::Failure(location.Error());
    return Engine::Result<std::filesystem::path>::Success(location.Value().StoreFile());
}

// What frames are shown on: a window, an offscreen surface for a headless screenshot, or nothing.
struct Display {
    bool headless = true;
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::OffscreenSurface> offscreen;
};

// A window unless told or forced to run headless; fails only when a headless screenshot has
// nothing to draw on.
Engine::Result<Display> OpenDisplay(const Options& options) {
    Display display;
    display.headless = options.headless;
    if (!display.headless) {
        if (!HasDisplay()) {
            Engine::Log::Warning("no display found; running headless (pass --headless to say so)");
            display.headless = true;
        } else if (auto opened = Engine::Window::Open("Halvane", {options.screenWidth, options.screenHeight});
                   opened.IsOk()) {
            display.window = std::move(opened).Value();
        } else {
            Engine::Log::Warning(opened.Error() + "; running headless");
            display.headless = true;
        }
    }
    if (display.headless && options.screenshot) {
        auto offscreen = Engine::OffscreenSurface::Create();
        if (!offscreen.IsOk()) {
            return Engine::Result<Display>::Failure("cannot take a screenshot headless: " + offscreen.Error());
        }
        display.offscreen = std::move(offscreen).Value();
    }
    return Engine::Result<Display>::Success(std::move(display));
}

bool TakeScreenshot(const std::string& file) {
    auto shot = Engine::Graphics::CaptureScreen();
    if (!shot || !shot->WritePng(file)) {
        std::fprintf(stderr, "halvane: screenshot not written to '%s'\n", file.c_str());
        return false;
    }
    Engine::Log::Info("screenshot: " + file);
    return true;
}

enum class Stop { Frames, Seconds, Signal, WindowClosed, ScenarioDone, ScreenshotFailed };

struct Ended {
    Stop stop;
    long frames;  // how many were run
};

bool InOnlineSession() {
    const Multiplayer::SessionRunner* runner = Multiplayer::SessionRunner::Current();
    return runner && runner->IsActive();
}

// Whether the start-up's loading is over and the game shows its first screen (the menu, usually).
bool FirstScreenShown() {
    const Core::GameState* game = Core::GameState::Current();
    return game && game->state != Types::State::None && game->state != Types::State::Loading;
}

// Runs frames until something ends the run, and says what did.
Ended RunFrames(const Options& options, Engine::Window* window, Scenario* scenario, OnlineServices& online) {
    Engine::World& world = Engine::World::Current();
    FrameTiming timing(options.fixedDelta, window != nullptr);
    ProcessTrace process;
    long frames = 0;
    for (;;) {
        if (g_stop) return {Stop::Signal, frames};
        if (options.frames && frames >= *options.frames) return {Stop::Frames, frames};
        if (options.seconds && Engine::Time::unscaledTime() + 1e-9 >= *options.seconds) return {Stop::Seconds, frames};
        if (window && !window->PumpEvents()) return {Stop::WindowClosed, frames};
        // A screenshot still to take keeps the run going to its frame: the scenario only sets the scene up.
        if (scenario && !scenario->Advance() && !options.screenshot) return {Stop::ScenarioDone, frames};

        world.RunFrame(timing.BeginFrame(FrameTiming::Clock::now()));
        ++frames;
        if (options.screenshot && frames == *options.frames && !TakeScreenshot(*options.screenshot)) {
            return {Stop::ScreenshotFailed, frames};
        }
        TakeRequestedScreenshot(TakeScreenshot);
        if (window) window->Present();
        process.AfterFrame();
        online.AfterFrame(FirstScreenShown());
        // A headless game in an online session keeps real time too: its peers and the session server
        // count in seconds, and a game that ran its ticks faster would outrun them and the server's
        // bounds on what a peer may send.
        if (window || InOnlineSession()) std::this_thread::sleep_for(timing.RestAfterFrame(FrameTiming::Clock::now()));
    }
}

// Why the run ended, in the words a scenario's unfinished steps report.
std::string Describe(Stop stop, const Options& options) {
    switch (stop) {
        case Stop::Frames:
            return "the run reached --frames " + std::to_string(*options.frames);
        case Stop::Seconds:
            return "the run reached --seconds " + Engine::Trace::ToJson(*options.seconds);
        case Stop::Signal:
            return "the run was stopped by a signal";
        case Stop::WindowClosed:
            return "the window was closed";
        case Stop::ScreenshotFailed:
            return "the screenshot could not be written";
        case Stop::ScenarioDone:
            break;
    }
    return "the scenario ended";
}

// Reports the steps a cut-short run left and a screenshot it never reached, and gives the exit
// code the run earned.
int Conclude(Ended ended, const Options& options, Scenario* scenario) {
    const Stop stop = ended.stop;
    int code = stop == Stop::ScreenshotFailed ? EXIT_FAILED : EXIT_OK;
    if (options.screenshot && ended.frames < *options.frames) {
        code = Fail(EXIT_FAILED, "no screenshot written to '" + *options.screenshot + "': " + Describe(stop, options) +
                                     " after " + std::to_string(ended.frames) + " frames, before frame " +
                                     std::to_string(*options.frames));
    }
    if (!scenario) return code;
    if (size_t left = scenario->ReportUnfinished(Describe(stop, options))) {
        Fail(EXIT_FAILED, Describe(stop, options) + " with " + std::to_string(left) + " scenario step" +
                              (left == 1 ? "" : "s") + " not finished");
    }
    return scenario->AnyFailed() ? EXIT_FAILED : code;
}

}  // namespace

int RunGame(const Options& options) {
    // Registers the trace categories too, which the options below are checked against.
    Content::RegisterAll();
    ProcessTrace::Register();
    Engine::Services::Connection::RegisterTrace();
    if (options.scene && !Engine::SceneManager::Exists(*options.scene)) {
        return Fail(EXIT_BAD_INPUT, "unknown scene '" + *options.scene + "'");
    }
    if (Engine::Status traced = EnableTraces(options.trace); !traced.IsOk()) {
        return Fail(EXIT_BAD_INPUT, traced.Error());
    }
    Scenario scenario;
    RegisterGameSteps(scenario);
    RegisterCharacterSteps(scenario);
    RegisterCharacterLookSteps(scenario);
    RegisterScreenshotStep(scenario);
    if (options.scenario) {
        if (Engine::Status loaded = scenario.Load(*options.scenario); !loaded.IsOk()) {
            return Fail(EXIT_BAD_INPUT, loaded.Error());
        }
    }

    if (options.dumpProfile) {
        return DumpProfile(options.profileDir ? std::optional<std::filesystem::path>(*options.profileDir)
                                              : std::nullopt);
    }
    auto storeFile = LocateProfile(options);
    if (!storeFile.IsOk()) return Fail(EXIT_FAILED, storeFile.Error());

    auto display = OpenDisplay(options);
    if (!display.IsOk()) return Fail(EXIT_FAILED, display.Error());
    if (display.Value().window) ProcessTrace::WindowOpened();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (options.playerName) External::AuthController::SetPlayerName(*options.playerName);
    // Before the first scene, whose start-up already asks the services; it outlives the shutdown.
    OnlineServices online(options, storeFile.Value().parent_path(),
                          Engine::ProfileLocation::ProcessEnvironment("HALVANE_SERVICES"));

    BootSettings boot;
    boot.storeFile = storeFile.Value();
    boot.scene = options.scene.value_or("");
    boot.headless = display.Value().headless;
    boot.screenWidth = options.screenWidth;
    boot.screenHeight = options.screenHeight;
    if (Engine::Status booted = Boot(boot); !booted.IsOk()) {
        static_cast<void>(Shutdown());
        return Fail(EXIT_FAILED, booted.Error());
    }
    const Ended ended =
        RunFrames(options, display.Value().window.get(), options.scenario ? &scenario : nullptr, online);
    int code = Conclude(ended, options, options.scenario ? &scenario : nullptr);
    // The display outlives the shutdown: the overlay lets go of its textures while the GL context lives.
    // Changes that never reached the device are logged by the shutdown and fail the run.
    if (!Shutdown().IsOk()) code = EXIT_FAILED;
    return code;
}

}  // namespace App
