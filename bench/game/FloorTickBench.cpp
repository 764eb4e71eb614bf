// One simulation step of a floor at work: 9 machines (one worked by the player, its skill check
// open on the dial), 9 item boxes, 9 discs, 3 TVs (one playing) and the light switch, all ticked by
// the single-player runner, with the engine's fixed-step callbacks of those objects (the machines'
// working display, the TVs' screens, the check routine waiting on the paused bar). Aim: under 20 µs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/GameState.h"
#include "game/world/Interactable/Disc.h"
#include "game/world/Interactable/ItemBox.h"
#include "game/world/Interactable/SpSwitchState.h"
#include "game/world/Interactable/SpTVState.h"
#include "game/world/Interactable/Switch.h"
#include "game/world/Interactable/TV.h"
#include "game/world/Machines/Machine.h"
#include "game/world/Machines/SpMachineState.h"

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

std::shared_ptr<Engine::Material> Lit() { return Engine::Material::Create("Lit"); }

Engine::MeshRenderer* Renderer(GameObject& parent, const char* name) {
    auto* renderer = GameObject::Create(name, &parent.transform())->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(Lit());
    return renderer;
}

Machines::Machine* MakeMachine(std::vector<Engine::Ref<Common::IRunnerBehavior>>& ticked, int index,
                               const Engine::AudioClipPtr& clip) {
    GameObject* go = GameObject::Create("Machine", nullptr, false);
    go->transform().SetPosition({static_cast<float>(index) * 4, 0, 0});
    auto* state = go->AddComponent<Machines::SpMachineState>();
    auto* machine = go->AddComponent<Machines::Machine>();
    machine->MachineState = state;
    machine->OilRenderer = Renderer(*go, "Tank");
    machine->Source = GameObject::Create("Sound", &go->transform())->AddComponent<Engine::AudioSource>();
    machine->Source->SetClip(clip);
    machine->Source->SetLoop(true);
    machine->Handle = GameObject::Create("Handle", &go->transform());
    machine->Steam = GameObject::Create("Steam", &go->transform());
    go->SetActive(true);
    ticked.emplace_back(machine);
    return machine;
}

void BM_FloorRunnerTickWithAMachineBeingChecked(benchmark::State& state) {
    Engine::World& world = Engine::World::Current();
    world.Reset();
    Engine::Audio::SetHeadless(true);
    auto* game = GameObject::Create("GameState")->AddComponent<Core::GameState>();
    game->Reset();
    game->state = Types::State::Machine;
    game->CheckPaused = true;  // the dial stays open: the check waits for the player

    std::vector<Engine::Ref<Common::IRunnerBehavior>> ticked;
    auto* worker = GameObject::Create("Player")->AddComponent<Worker>();
    ticked.emplace_back(worker);
    std::vector<Machines::Machine*> machines;
    const Engine::AudioClipPtr clip = Engine::AudioClip::Create("Working", 1, 8000, std::vector<int16_t>(8000, 0));
    for (int i = 0; i < 9; ++i) machines.push_back(MakeMachine(ticked, i, clip));
    Machines::Machine* worked = machines.front();
    worked->ManualChecksEnabled = true;
    worked->ManualChecksLimits = {0.15f};
    worked->MachineState->SetProgress(0.2f);
    static_cast<void>(worked->StartInteract());
    worker->Target = worked;

    for (int i = 0; i < 9; ++i) {
        GameObject* box = GameObject::Create("ItemBox", nullptr, false);
        auto* itemBox = box->AddComponent<Interactable::ItemBox>();
        itemBox->ItemsList = {Types::Items::Beans};
        itemBox->DebuffList = {Types::Debuff::Slow};
        itemBox->BoxRenderer = Renderer(*box, "Box");
        box->SetActive(true);
        ticked.emplace_back(itemBox);
        GameObject* disc = GameObject::Create("Disc", nullptr, false);
        auto* mindDisc = disc->AddComponent<Interactable::Disc>();
        mindDisc->DickRenderer = Renderer(*disc, "Disc");
        disc->SetActive(true);
        ticked.emplace_back(mindDisc);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("TV", nullptr, false);
        auto* tvState = go->AddComponent<Interactable::SpTVState>();
        auto* tv = go->AddComponent<Interactable::TV>();
        tv->State = tvState;
        tv->RendererList = {Renderer(*go, "Screen")};
        tv->MaterialList = {Lit(), Lit()};
        tv->BrokenMaterial = Lit();
        tv->MindEmitterObj = GameObject::Create("Mind", &go->transform());
        tv->Sound = GameObject::Create("Sound", &go->transform());
        go->SetActive(true);
        ticked.emplace_back(tv);
        if (i == 0) tvState->SetEnableTime(1e6f);  // plays for the whole run
    }
    GameObject* lever = GameObject::Create("Switch", nullptr, false);
    auto* switchState = lever->AddComponent<Interactable::SpSwitchState>();
    auto* light = lever->AddComponent<Interactable::Switch>();
    light->State = switchState;
    light->Handle = GameObject::Create("Handle", &lever->transform());
    lever->SetActive(true);
    ticked.emplace_back(light);

    auto* runner = GameObject::Create("Runner")->AddComponent<Common::SpRunner>();
    runner->Behaviors = ticked;
    const double step = Engine::Time::fixedDeltaTime();
    for (int i = 0; i < 5; ++i) world.RunFrame(step);  // started, the check open
    if (!worked->IsChecking()) state.SkipWithError("the worked machine has no check running");
    for (auto _ : state) world.RunFrame(step);
    if (!worked->IsChecking()) state.SkipWithError("the check ended while timed");
    world.Reset();
}
BENCHMARK(BM_FloorRunnerTickWithAMachineBeingChecked)->Unit(benchmark::kMicrosecond);

}  // namespace
