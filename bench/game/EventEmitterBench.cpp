// Cost of a bus raise with 0, 1 and 10 listeners, and the heap allocations it makes (expected: none).
//
// Allocations are counted by replacing the global operator new for this whole executable, so no other
// file of bench_game may replace it too.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "game/core/Core/EventEmitter.h"

namespace {

size_t g_allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
// GCC takes these for a mismatch: it does not know operator new above is what hands the memory out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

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

    const size_t before = g_allocations;
    for (auto _ : state) EventEmitter::EmitMovement(input);
    const size_t allocations = g_allocations - before;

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

    const size_t before = g_allocations;
    for (auto _ : state) EventEmitter::EmitBpItemUnlocked(item);
    const size_t allocations = g_allocations - before;

    for (Stand& stand : stands) {
        EventEmitter::OnBpItemUnlock.Remove(&stand, &Stand::OnUnlock);
        benchmark::DoNotOptimize(stand.level);
    }
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EmitBpItemUnlocked)->Arg(10);

}  // namespace
