// Cost of a bus raise with 0, 1 and 10 listeners, and the heap allocations it makes (expected: none).
//
// Allocations are counted by bench/support/CountingNew.cpp, linked into the whole executable.
#include <benchmark/benchmark.h>

#include "../support/CountingNew.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "game/core/Core/EventEmitter.h"

namespace {

using Core::EventEmitter;

struct Mover {
    float sum = 0;
    void OnMovement(Engine::Vector3 value) { sum += value.x; }
};

// EmitMovement stands for the input events, raised on every finger movement whether or not anything listens.
void BM_EmitMovement(benchmark::State& state) {
    std::vector<Mover> movers(static_cast<size_t>(state.range(0)));
    for (Mover& mover : movers) EventEmitter::OnMovement.Add(&mover, &Mover::OnMovement);
    const Engine::Vector3 input(0.5f, 0, -0.25f);

    const size_t before = Bench::Allocations();
    for (auto _ : state) EventEmitter::EmitMovement(input);
    const size_t allocations = Bench::Allocations() - before;

    for (Mover& mover : movers) {
        EventEmitter::OnMovement.Remove(&mover, &Mover::OnMovement);
        benchmark::DoNotOptimize(mover.sum);
    }
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmitMovement)->Arg(0)->Arg(1)->Arg(10);

// A record payload, copied for each listener.
struct Stand {
    int level = 0;
    void OnUnlock(Types::BpItem item) { level += item.Level; }
};

void BM_EmitBpItemUnlocked(benchmark::State& state) {
    std::vector<Stand> stands(static_cast<size_t>(state.range(0)));
    for (Stand& stand : stands) EventEmitter::OnBpItemUnlock.Add(&stand, &Stand::OnUnlock);
    const Types::BpItem item{3, Types::BpType::Skin, Types::CharacterName::Ballie, Types::Skin::GlitterBallie, {}};

    const size_t before = Bench::Allocations();
    for (auto _ : state) EventEmitter::EmitBpItemUnlocked(item);
    const size_t allocations = Bench::Allocations() - before;

    for (Stand& stand : stands) {
        EventEmitter::OnBpItemUnlock.Remove(&stand, &Stand::OnUnlock);
        benchmark::DoNotOptimize(stand.level);
    }
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EmitBpItemUnlocked)->Arg(10);

}  // namespace
