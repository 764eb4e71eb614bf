#include "content/showcase/ElevatorScreenScenes.h"

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Content {
namespace {

using Types::State;

// The state the scene asks for once the machine runs, over a run state set up as a player would
// have left it.
class ElevatorMoment : public Engine::Component {
public:
    State Shown = State::ElevatorSelect;

protected:
    void Start() override {
        Core::GameState& game = *Core::GameState::Current();
        game.IsMultiplayer = true;
        game.SetCoins(3);
        switch (Shown) {
            case State::ElevatorKey:
                // As the key's making leaves it: the private ride chosen, the key made.
                game.state = State::MultiplayerGenerateKey;
                game.IsPrivateSession = true;
                game.SessionKey = "eu-1A2B3C4D-042";
                break;
            case State::MpExitReason:
                // Back home from a return exit on the third floor with 120 oil gathered.
                game.state = State::Loading;
                game.RoomIndex = 2;
                game.UnsafeOil = 120;
                game.SetOil(480);
                game.MpExitReason = Types::MpExitReason::Success;
                break;
            default:
                game.state = State::MultiplayerInit;
                break;
        }
        Core::EventEmitter::EmitStateChange(Shown);
    }
};

void BuildElevatorMoment(State shown) {
    BuildScreenStage();
    Engine::GameObject::Create("ElevatorMoment")->AddComponent<ElevatorMoment>()->Shown = shown;
}

}  // namespace

void RegisterElevatorScreenScenes() {
    Engine::SceneManager::Register("ElevatorSelectScreen", [] { BuildElevatorMoment(State::ElevatorSelect); });
    Engine::SceneManager::Register("ElevatorKeyScreen", [] { BuildElevatorMoment(State::ElevatorKey); });
    Engine::SceneManager::Register("MpExitReasonScreen", [] { BuildElevatorMoment(State::MpExitReason); });
}

}  // namespace Content
