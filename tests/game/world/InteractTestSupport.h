// For the interactable and machine tests: a run in Play with a saved profile, the analytics funnel,
// a controlled character, and a stand-in for the character's interact trait that drives an
// interactable through the protocol on a single-player runner, one fixed step per frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/online/External/LogsController.h"
#include "game/world/Interactable/IInteractable.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/Analytics.h"

namespace Testing {

// What the character's interact trait does with the object it holds: a press starts it and, when the
// answer asks, remembers the state and requests the new one (written to GameState as the state
// machine would, and raised on the bus); a process is ticked on every simulation tick until it
// reports finished, then finished and granted; a cancel finishes it; being seen drops it untold.
class TraitStandIn : public Common::IRunnerBehavior {
public:
    Engine::Ref<Interactable::IInteractable> Target;
    bool Seen = false;

    Interactable::InteractParams Press() {
        const Interactable::InteractParams params = Target->StartInteract();
        if (params.EmitNewState) {
            _prevState = Game().state;
            Request(params.NewState);
        }
        _hasProcess = params.HasProcess;
        return params;
    }
    void Cancel() {
        if (!_hasProcess) return;
        Target->FinishInteract();
        End();
    }
    bool Working() const { return _hasProcess; }
    int Ticks() const { return _ticks; }

    void RunnerUpdate(float deltaTime) override {
        if (!_hasProcess || !Target) return;
        if (Seen) {
            End();
        } else if (!Target->IsProcessFinished()) {
            Target->InteractTick(deltaTime);
            ++_ticks;
        } else {
            Target->FinishInteract();
            Target->FinishProcess();
            End();
        }
    }

private:
    static Core::GameState& Game() { return *Core::GameState::Current(); }
    static void Request(Types::State state) {
        Game().state = state;
        Core::EventEmitter::EmitStateChange(state);
    }
    void End() {
        _hasProcess = false;
        Request(_prevState);
    }

    bool _hasProcess = false;
    Types::State _prevState = Types::State::None;
    int _ticks = 0;
};

class InteractFixture : public ProfileFixture {
protected:
    static constexpr double STEP = 0.02;  // the fixed step: one simulation tick a frame

    void SetUp() override {
        ProfileFixture::SetUp();
        Engine::Audio::SetHeadless(true);
        game = MakeGameState();
        game->Reset();
        game->state = Types::State::Play;

        logs = Testing::AddAnalytics(*Engine::GameObject::Create("Analytics"));
        Engine::GameObject::Create("Controlled")->AddComponent<Registries::ControlledCharacterRegistry>();
        player = Engine::GameObject::Create("Player");
        Registries::ControlledCharacterRegistry::Add(player);
        runner = Engine::GameObject::Create("Runner")->AddComponent<Common::SpRunner>();
        trait = Engine::GameObject::Create("Trait")->AddComponent<TraitStandIn>();
    }

    // `target` is driven by the trait and ticked by the runner after it, as a floor object is.
    void Drive(Interactable::IInteractable* target) {
        trait->Target = target;
        runner->Behaviors = {trait, target};
    }

    static void Frames(int count) { Step(count, STEP); }

    // The analytics events so far as "name", or "name param=value".
    std::vector<std::string> Analytics() const {
        std::vector<std::string> texts;
        for (const auto& e : logs->Events()) {
            texts.push_back(e.param.empty() ? e.name : e.name + " " + e.param + "=" + e.value);
        }
        return texts;
    }

    Core::GameState* game = nullptr;
    External::LogsController* logs = nullptr;
    Engine::GameObject* player = nullptr;
    Common::SpRunner* runner = nullptr;
    TraitStandIn* trait = nullptr;
};

}  // namespace Testing
