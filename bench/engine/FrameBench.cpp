// Cost of one frame of the loop: many active components, many idle ones, and many live routines.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

using namespace Engine;

class Ticker : public Component {
public:
    float value = 0;

protected:
    void FixedUpdate() override { value += Time::deltaTime(); }
    void Update() override { value += 1.0f; }
    void LateUpdate() override { value *= 0.5f; }
};

class Host : public Component {};

Routine Forever(float* sink) {
    for (;;) {
        *sink += 1.0f;
        co_await NextFrame{};
    }
}

// One frame at 60 frames a second (0 or 1 fixed steps of 0.02 s) with 1,000 components, each
// on its own object, all receiving FixedUpdate, Update and LateUpdate.
void BM_FrameWithActiveComponents(benchmark::State& state) {
    World& world = World::Current();
    world.Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("Ticker")->AddComponent<Ticker>();
    world.RunFrame(0.0);
    for (auto _ : state) world.RunFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
    world.Reset();
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same 1,000 tickers among 10,000 objects whose components have no per-frame callbacks, as
// most scenery is: what the idle ones add to the frame.
void BM_FrameAmongIdleComponents(benchmark::State& state) {
    World& world = World::Current();
    world.Reset();
    const int idle = static_cast<int>(state.range(0));
    for (int i = 0; i < 1000; ++i) GameObject::Create("Ticker")->AddComponent<Ticker>();
    for (int i = 0; i < idle; ++i) GameObject::Create("Scenery")->AddComponent<Host>();
    world.RunFrame(0.0);
    for (auto _ : state) world.RunFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 1000);
    world.Reset();
}
BENCHMARK(BM_FrameAmongIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame with 1,000 routines that each resume once per frame.
void BM_FrameWithLiveRoutines(benchmark::State& state) {
    World& world = World::Current();
    world.Reset();
    const int count = static_cast<int>(state.range(0));
    float sink = 0;
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    for (int i = 0; i < count; ++i) host->StartRoutine(Forever(&sink));
    for (auto _ : state) world.RunFrame(1.0 / 60.0);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * count);
    world.Reset();
}
BENCHMARK(BM_FrameWithLiveRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
