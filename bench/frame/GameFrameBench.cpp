// One headless frame of the real game, booted as the executable boots it: at the menu, and on a
// ride's first floor standing (no character moving). Counters: the cameras drawn and those left out
// because a later one covers them, from the render pass's own counts; render_us is the render pass
// alone (Graphics::RenderFrame), timed apart, so that a floor's frame can be set against the drawing
// of the one camera it shows. Aims: the menu's frame under 20 microseconds; a floor's frame draws one
// camera.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/Boot.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/world/Level/LevelController.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

// The game booted headless on a fresh profile, shut down when done.
class BootedGame {
public:
    BootedGame() {
        Engine::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-frame-XXXXXX").string();
        if (::mkdtemp(pattern.data())) _dir = pattern;
        App::BootSettings settings;
        settings.storeFile = _dir / "profile.db";
        ok = !_dir.empty() && App::Boot(settings).IsOk();
    }
    ~BootedGame() {
        static_cast<void>(App::Shutdown());
        std::error_code ignored;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ignored);
        Engine::Log::SetEcho(true);
    }

    // Runs frames until `done`, at most `limit`; whether it came.
    template <class Condition>
    bool FramesUntil(Condition done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) Engine::World::Current().RunFrame(FRAME);
        return done();
    }

    bool ok = false;

private:
    std::filesystem::path _dir;
};

Types::State State() {
    const Core::GameState* game = Core::GameState::Current();
    return game ? game->state : Types::State::None;
}

void TimeFrames(benchmark::State& state) {
    Engine::World& world = Engine::World::Current();
    for (auto _ : state) world.RunFrame(FRAME);
    const Engine::FrameStats& stats = Engine::Graphics::lastFrame();
    state.counters["cameras"] = stats.cameras;
    state.counters["hidden"] = stats.hidden;
    state.counters["draws"] = stats.draws;
    state.counters["culled"] = stats.culled;
    // The render pass alone, as often again.
    const auto start = std::chrono::steady_clock::now();
    const int passes = 2000;
    for (int i = 0; i < passes; ++i) Engine::Graphics::RenderFrame();
    state.counters["render_us"] =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / passes;
}

void BM_MenuFrameHeadless(benchmark::State& state) {
    BootedGame game;
    if (!game.ok || !game.FramesUntil([] { return State() == Types::State::Menu; })) {
        return state.SkipWithError("the menu never came");
    }
    game.FramesUntil([] { return false; }, 60);  // settled
    TimeFrames(state);
}
BENCHMARK(BM_MenuFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_FloorFrameHeadless(benchmark::State& state) {
    BootedGame game;
    if (!game.ok || !game.FramesUntil([] { return State() == Types::State::Menu; })) {
        return state.SkipWithError("the menu never came");
    }
    Core::EventEmitter::EmitStateChange(Types::State::LobbyInit);
    if (!game.FramesUntil([] { return State() == Types::State::Lobby; })) return state.SkipWithError("no lobby");
    Core::EventEmitter::EmitStateChange(Types::State::BpNext);
    const bool stands = game.FramesUntil([] {
        Level::LevelController* level = Level::LevelController::Current();
        return level && level->IsInit() && State() == Types::State::Play;
    });
    if (!stands) return state.SkipWithError("the floor never stood");
    game.FramesUntil([] { return false; }, 120);  // the announcement and the doors are done
    TimeFrames(state);
}
BENCHMARK(BM_FloorFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
