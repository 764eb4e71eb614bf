// Cost of one profile write as the game makes it: a Set… that assigns, writes its entry and waits for
// the durable flush of the preference store. The store lives in a temporary directory, so the figure
// is that of the machine's disk (on a phone, its flash).
#include <benchmark/benchmark.h>

#include "ProfileOnDisk.h"
#include "game/core/Core/GameState.h"

namespace {

// The most frequent writer: mind added once a second while the player listens to a TV.
void BM_SetIntWithFlush(benchmark::State& state) {
    Bench::ProfileOnDisk profile;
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
    Bench::ProfileOnDisk profile;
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
