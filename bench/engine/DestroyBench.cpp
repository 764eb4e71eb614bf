// Cost of destroying many objects in one frame: the end-of-frame flush must stay linear.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

using namespace Engine;

class Payload : public Component {};

// Builds `count` root objects with one component each, destroys them all and flushes: the time of
// the destroy calls and of the flush that frees them.
void BM_DestroyManyObjects(benchmark::State& state) {
    World& world = World::Current();
    world.Reset();
    const int count = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects;
    objects.reserve(static_cast<size_t>(count));
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("Payload");
            go->AddComponent<Payload>();
            objects.push_back(go);
        }
        state.ResumeTiming();
        for (GameObject* go : objects) world.Destroy(go);
        world.FlushDestroyed();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
    world.Reset();
}
BENCHMARK(BM_DestroyManyObjects)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
