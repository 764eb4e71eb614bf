#include "game/online/External/AuthController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"

namespace External {

Engine::Ref<AuthController>& AuthController::CurrentRef() {
    static Engine::Ref<AuthController> current;
    return current;
}

AuthController* AuthController::Current() { return CurrentRef().Get(); }

void AuthController::Awake() {
    AuthController* current = CurrentRef().IsAlive() ? CurrentRef().Get() : nullptr;
    if (current && current != this) {
        Engine::Destroy(&gameObject());
        return;
    }
    CurrentRef() = this;
    Engine::DontDestroyOnLoad(&gameObject());
}

void AuthController::OnDestroy() {
    if (CurrentRef().Get() == this) CurrentRef().Reset();
}

void AuthController::TryAuthenticate() {
    Core::EventEmitter::EmitStateChange(Types::State::ScoreboardAuth);
    Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Loading);
    Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Failed);
}

}  // namespace External
