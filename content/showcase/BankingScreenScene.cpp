/*
 * Registers two scenes that share a stage and differ only in the state they end in. A component on
 * the stage writes the finished ride into the current GameState as it starts, then asks for the
 * banking or the lost-oil state over the event bus.
 */
#include "content/showcase/BankingScreenScene.h"

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Content {
namespace {

using Engine::GameObject;

// The end of a ride on the fifth floor with 120 oil gathered: banked onto 480, or lost.
class RideEnd : public Engine::Component {
public:
    // Set by the builder after AddComponent returns, so it counts on Start running later than
    // that.
    Types::State End = Types::State::SaveOil;

protected:
    // Fills the GameState before it emits, so that whatever answers the state change finds the
    // ride's numbers in place. GameState::Current() is used unchecked and must exist by now.
    void Start() override {
        Core::GameState& game = *Core::GameState::Current();
        game.state = Types::State::Play;
        // Counted from zero: 4 is the fifth floor.
        game.RoomIndex = 4;
        game.UnsafeOil = 120;
        game.AnimationUnsafeOil = 120;
        game.AnimationHomeOil = 480;
        // The stored oil already holds the outcome, while AnimationHomeOil keeps the sum from
        // before it: 480 + 120 = 600 when banked, 480 when lost.
        game.SetOil(End == Types::State::SaveOil ? 600 : 480);
        Core::EventEmitter::EmitStateChange(End);
    }
};

void BuildRideEnd(Types::State end) {
    BuildScreenStage();
    GameObject::Create("RideEnd")->AddComponent<RideEnd>()->End = end;
}

}  // namespace

void RegisterBankingScreenScenes() {
    Engine::SceneManager::Register("SaveOilScreen", [] { BuildRideEnd(Types::State::SaveOil); });
    Engine::SceneManager::Register("LoseOilScreen", [] { BuildRideEnd(Types::State::LoseOil); });
}

}  // namespace Content
