#include "app/Game.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/Scenario.h"
#include "content/Content.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/External/LogsController.h"
#include "game/core/UI/UIController.h"
#include "game/world/Level/Generator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/OverlayPresenter.h"
#include "game/core/UI/SafeAreaContainer.h"
#include "game/vector/SVGRenderer/SVGElement.h"
#include "engine/platform/ProfileLocation.h"
#include "game/core/Core/PersistenceController.h"

namespace App {
namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

int RunGame(const Options& options) {
    Engine::Trace::Register("log", "console log lines");
    Core::EventEmitter::RegisterTrace();
    External::LogsController::RegisterTrace();
    UI::UIController::RegisterTrace();
    Core::CoreReducer::RegisterTrace();
    Level::Generator::RegisterTrace();
    Content::RegisterAll();
    if (options.scene && !Engine::SceneManager::Exists(*options.scene)) {
        std::fprintf(stderr, "halvane: unknown scene '%s'\n", options.scene->c_str());
        return 2;
    }

    for (const std::string& category : options.trace) {
        if (category != "all" && !Engine::Trace::IsRegistered(category)) {
            std::string known;
            for (auto& [name, description] : Engine::Trace::Categories()) known += " " + name;
            std::fprintf(stderr, "halvane: unknown trace category '%s' (known:%s, all)\n", category.c_str(), known.c_str());
            return 2;
        }
        Engine::Trace::Enable(category);
    }
    if (Engine::Trace::Enabled("log")) {
        // The log goes to standard output as trace lines; echoing it as well would double it.
        Engine::Log::SetEcho(false);
        Engine::Log::AddSink([](Engine::LogLevel level, std::string_view message) {
            Engine::Trace::Emit("log", Engine::Log::LevelName(level), {Engine::Field("message", message)});
        });
    }

    Scenario scenario;
    RegisterGameSteps(scenario);
    if (options.scenario) {
        std::string error = scenario.Load(*options.scenario);
        if (!error.empty()) {
            std::fprintf(stderr, "halvane: %s\n", error.c_str());
            return 2;
        }
    }

    std::optional<std::filesystem::path> explicitDir;
    if (options.profileDir) explicitDir = std::filesystem::path(*options.profileDir);
    auto location = Engine::ProfileLocation::Prepare("halvane", explicitDir);
    if (!location.IsOk()) {
        std::fprintf(stderr, "halvane: %s\n", location.Error().c_str());
        return 1;
    }
    // The profile's store is process-wide: the game reaches it through PersistenceController.
    auto opened = Core::PersistenceController::Open(location.Value().StoreFile());
    if (!opened.IsOk()) {
        std::fprintf(stderr, "halvane: %s\n", opened.Error().c_str());
        return 1;
    }
    Engine::Log::Info("profile: " + location.Value().StoreFile().string());
    if (options.dumpProfile) {
        auto dump = Core::GameState::DumpProfile();
        Core::PersistenceController::Close();
        if (!dump.IsOk()) {
            std::fprintf(stderr, "halvane: %s\n", dump.Error().c_str());
            return 1;
        }
        std::printf("%s\n", dump.Value().c_str());
        return 0;
    }

    bool headless = options.headless;
    std::unique_ptr<Engine::Window> window;
    if (!headless) {
        std::string error;
        if (!HasDisplay()) {
            Engine::Log::Warning("no display found; running headless (pass --headless to say so)");
            headless = true;
        } else if (!(window = Engine::Window::Open("Halvane", 720, 1280, error))) {
            Engine::Log::Warning(error + "; running headless");
            headless = true;
        }
    }

    // Headless, a screenshot is drawn offscreen; without a GL context there is nothing to take.
    std::unique_ptr<Engine::OffscreenSurface> offscreen;
    if (headless && options.screenshot) {
        std::string error;
        if (!(offscreen = Engine::OffscreenSurface::Create(error))) {
            std::fprintf(stderr, "halvane: cannot take a screenshot headless: %s\n", error.c_str());
            return 1;
        }
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Engine::Audio::SetHeadless(headless);
    Engine::World& world = Engine::World::Current();
    Engine::Input::Install();
    Engine::Graphics::Install();
    Engine::UI::OverlayPresenter::Install();
    UI::SafeAreaContainer::RegisterElementTypes();
    PlimbeStudios::SVGRenderer::SVGElement::RegisterElementType();
    if (!Engine::SceneManager::LoadSceneImmediate(options.scene ? *options.scene : Content::BOOT_SCENE)) return 1;

    const double defaultDelta = 1.0 / 60.0;
    auto last = std::chrono::steady_clock::now();
    long frames = 0;
    bool screenshotFailed = false;
    while (!g_stop) {
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && Engine::Time::unscaledTime() + 1e-9 >= *options.seconds) break;
        if (window && !window->PumpEvents()) break;
        if (options.scenario && !scenario.Advance()) break;

        double delta = defaultDelta;
        if (options.fixedDelta) {
            delta = *options.fixedDelta;
        } else if (window) {
            auto now = std::chrono::steady_clock::now();
            delta = std::chrono::duration<double>(now - last).count();
            last = now;
            if (delta <= 0) delta = defaultDelta;
        }
        world.RunFrame(delta);
        ++frames;
        if (options.screenshot && frames == *options.frames) {
            auto shot = Engine::Graphics::CaptureScreen();
            if (!shot || !shot->WritePng(*options.screenshot)) {
                std::fprintf(stderr, "halvane: screenshot not written to '%s'\n", options.screenshot->c_str());
                screenshotFailed = true;
                break;
            }
            Engine::Log::Info("screenshot: " + *options.screenshot);
        }
        if (window) {
            window->Present();
            // Vsync paces the loop when the driver has it; otherwise keep near 60 frames a second.
            auto spent = std::chrono::steady_clock::now() - last;
            if (spent < std::chrono::milliseconds(16)) std::this_thread::sleep_for(std::chrono::milliseconds(16) - spent);
        }
    }
    world.Reset();
    Engine::UI::OverlayPresenter::Uninstall();
    Core::PersistenceController::Close();
    Engine::Audio::Shutdown();
    if (screenshotFailed) return 1;
    if (options.scenario && scenario.AnyFailed()) return 1;
    return 0;
}

}  // namespace App
