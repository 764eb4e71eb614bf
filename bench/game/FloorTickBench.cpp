// One simulation step of a floor at work, made of the floor's real templates: 9 machines (one worked
// by the player, its skill check open on its dial), 9 item boxes, 9 discs, 3 TVs (one playing) and the
// light switch, each ticked by the runner it brings, with the engine's fixed-step callbacks of those
// objects (the machines' working display and steam, the dials, the TVs' screens, the check routine
// waiting on the paused bar). Aim: under 20 µs (about 4 µs on one core; it was 28 µs while every
// trigger pair was compared anew and every collider re-read its pose at each step).
#include <benchmark/benchmark.h>

#include <vector>

#include "content/templates/FloorObjects.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/GameState.h"
#include "game/world/Interactable/ITVState.h"
#include "game/world/Interactable/TV.h"
#include "game/world/Machines/IMachineState.h"
#include "game/world/Machines/Machine.h"

namespace {

using Engine::GameObject;

// The player's interact trait at work: one tick of the worked machine per simulation step.
class Worker : public Common::IRunnerBehavior {
public:
    Engine::Ref<Machines::Machine> Target;
    void RunnerUpdate(float deltaTime) override {
        if (Target) Target->InteractTick(deltaTime);
    }
};

// A row of `count` objects of the template, 4 m apart along x at depth `z`.
std::vector<GameObject*> Row(const char* name, int count, float z) {
    std::vector<GameObject*> row;
    for (int i = 0; i < count; ++i) {
        row.push_back(
            Engine::Templates::Instantiate(name, {static_cast<float>(i) * 4, 0, z}, Engine::Quaternion::Identity()));
    }
    return row;
}

void BM_FloorRunnerTickWithAMachineBeingChecked(benchmark::State& state) {
    Engine::World& world = Engine::World::Current();
    world.Reset();
    Engine::Templates::ResetForTests();
    Engine::Audio::SetHeadless(true);
    Content::RegisterFloorObjectTemplates();
    auto* game = GameObject::Create("GameState")->AddComponent<Core::GameState>();
    game->Reset();
    game->state = Types::State::Machine;
    game->CheckPaused = true;  // the dial stays open: the check waits for the player

    std::vector<GameObject*> machines = Row(Content::MACHINE_TEMPLATE, 9, 0);
    Row(Content::ITEM_BOX_TEMPLATE, 9, 4);
    Row(Content::DISC_TEMPLATE, 9, 8);
    std::vector<GameObject*> tvs = Row(Content::TV_TEMPLATE, 3, 12);
    Row(Content::SWITCH_TEMPLATE, 1, 16);

    auto* worked = machines.front()->GetComponent<Machines::Machine>();
    worked->ManualChecksEnabled = true;
    worked->ManualChecksLimits = {0.15f};
    worked->MachineState->SetProgress(0.2f);
    static_cast<void>(worked->StartInteract());
    GameObject* player = GameObject::Create("Player");
    auto* worker = player->AddComponent<Worker>();
    worker->Target = worked;
    player->AddComponent<Common::SpRunner>()->Behaviors = {worker};
    tvs.front()->GetComponent<Interactable::TV>()->State->SetEnableTime(1e6f);  // plays for the whole run

    const double step = Engine::Time::fixedDeltaTime();
    for (int i = 0; i < 5; ++i) world.RunFrame(step);  // started, the check open
    if (!worked->IsChecking()) state.SkipWithError("the worked machine has no check running");
    for (auto _ : state) world.RunFrame(step);
    if (!worked->IsChecking()) state.SkipWithError("the check ended while timed");
    world.Reset();
    Engine::Templates::ResetForTests();
}
BENCHMARK(BM_FloorRunnerTickWithAMachineBeingChecked)->Unit(benchmark::kMicrosecond);

}  // namespace
