#include "game/online/External/AuthController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace External {

void AuthController::Awake() { BecomeCurrent(); }

void AuthController::TryAuthenticate() {
    Core::EventEmitter::EmitStateChange(Types::State::ScoreboardAuth);
    Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Loading);
    // The name comes before Failed: the sign-in screen shows it on hearing the failure.
    if (Core::GameState* game = Core::GameState::Current()) {
        game->ScoreboardName = RandomName();
    } else {
        Engine::Log::Warning("AuthController: no GameState in the scene to take the player's random name");
    }
    Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Failed);
}

std::string AuthController::RandomName() {
    const int adjective = _random.Range(0, static_cast<int>(ADJECTIVES.size()));
    const int noun = _random.Range(0, static_cast<int>(NOUNS.size()));
    return std::string(ADJECTIVES[static_cast<size_t>(adjective)]) + " " +
           std::string(NOUNS[static_cast<size_t>(noun)]);
}

}  // namespace External
