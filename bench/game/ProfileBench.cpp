// Cost of one profile write as the game makes it: a Set… that assigns, writes its entry and waits for
// the durable flush of the preference store. The store lives in a temporary directory, so the figure
// is that of the machine's disk (on a phone, its flash).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/PersistenceController.h"

namespace {

class ProfileOnDisk {
public:
    ProfileOnDisk() {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) _dir = pattern;
        _opened = !_dir.empty() && Core::PersistenceController::Open(_dir / "profile.db").IsOk();
        _gameState = Engine::GameObject::Create("GameState")->AddComponent<Core::GameState>();
        _gameState->Init();
    }
    ~ProfileOnDisk() {
        Engine::World::Current().Reset();
        static_cast<void>(Core::PersistenceController::Close());
        std::error_code ignored;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ignored);
    }
    bool Opened() const { return _opened; }
    Core::GameState& State() { return *_gameState; }

private:
    std::filesystem::path _dir;
    bool _opened = false;
    Core::GameState* _gameState = nullptr;
};

// The most frequent writer: mind added once a second while the player listens to a TV.
void BM_SetIntWithFlush(benchmark::State& state) {
    ProfileOnDisk profile;
    if (!profile.Opened()) {
        state.SkipWithError("no preference store in a temporary directory");
        return;
    }
    int mind = 0;
    for (auto _ : state) profile.State().SetMind(++mind);
}
BENCHMARK(BM_SetIntWithFlush)->Unit(benchmark::kMicrosecond);

// A map written whole, as the counters are after every change.
void BM_SetMapWithFlush(benchmark::State& state) {
    ProfileOnDisk profile;
    if (!profile.Opened()) {
        state.SkipWithError("no preference store in a temporary directory");
        return;
    }
    Core::GameState& gameState = profile.State();
    for (const char* name : {"CompletedMachines", "Evade", "AGrade", "FGrade", "MaxFloorFinished"}) {
        gameState.Counters[name] = 1;
    }
    for (auto _ : state) {
        ++gameState.Counters["AGrade"];
        gameState.SetCounters(gameState.Counters);
    }
}
BENCHMARK(BM_SetMapWithFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
