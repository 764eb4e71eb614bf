// The touch input turning ten finger moves a frame into bus events, with listeners on the stick
// and camera events as in a run.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/InputController.h"

namespace {

// Sums what its two handlers receive, so the movement and rotation events have live subscribers
// whose result is used. The benchmark subscribes one sink, presses ten touches in an untimed
// frame, then times queueing ten moves plus the frame that follows. The sink is a local registered
// by address, so both handlers are removed before it goes out of scope.
struct Sink {
    float total = 0;
    void OnMove(Engine::Vector3 v) { total += v.x + v.z; }
    void OnTurn(Engine::Vector3 v) { total += v.x + v.y; }
};

void BM_InputControllerTenTouchesPerFrame(benchmark::State& state) {
    Engine::World& world = Engine::World::Current();
    world.Reset();
    Engine::Input::Reset();
    Engine::Input::Install();
    Engine::Input::SetScreenSize(1080, 1920);
    Engine::Input::SetDeviceType(Engine::DeviceType::Handheld);
    Engine::GameObject::Create("Input")->AddComponent<Core::InputController>();
    Sink sink;
    Core::EventEmitter::OnMovement.Add(&sink, &Sink::OnMove);
    Core::EventEmitter::OnRotation.Add(&sink, &Sink::OnTurn);
    for (int id = 0; id < 10; ++id) {
        Engine::Input::QueueTouch(id, {id < 5 ? 100.0f : 800.0f, 300.0f}, Engine::TouchPhase::Down);
    }
    world.RunFrame(1.0 / 60.0);
    float offset = 0;
    for (auto _ : state) {
        // Runs 3, 6 and so on to 201, then back to 0, so every finger changes place in each frame
        // and the right-hand ones reach x = 1001 at most, inside the 1080 width.
        offset = offset > 200 ? 0 : offset + 3;
        for (int id = 0; id < 10; ++id) {
            Engine::Input::QueueTouch(id, {(id < 5 ? 100.0f : 800.0f) + offset, 300.0f + offset},
                                      Engine::TouchPhase::Move);
        }
        world.RunFrame(1.0 / 60.0);
    }
    benchmark::DoNotOptimize(sink.total);
    Core::EventEmitter::OnMovement.Remove(&sink, &Sink::OnMove);
    Core::EventEmitter::OnRotation.Remove(&sink, &Sink::OnTurn);
    world.Reset();
    Engine::Input::Reset();
}
BENCHMARK(BM_InputControllerTenTouchesPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
