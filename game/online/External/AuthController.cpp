#include "game/online/External/AuthController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"

namespace External {

void AuthController::Awake() { BecomeCurrent(); }

void AuthController::TryAuthenticate() {
    Core::EventEmitter::EmitStateChange(Types::State::ScoreboardAuth);
    Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Loading);
    Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Failed);
}

}  // namespace External
