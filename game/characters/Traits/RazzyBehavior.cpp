#include "game/characters/Traits/RazzyBehavior.h"

#include <string>

#include "engine/core/Time.h"
#include "game/characters/Traits/AbilityRecharge.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Traits {

using Core::EventEmitter;

namespace {

const std::string& SpecialId() {
    static const std::string id(Engine::ToString(RazzyBehavior::Actions::Special));
    return id;
}

}  // namespace

void RazzyBehavior::Awake() {
    AddTimerAction(
        SpecialId(), nullptr, [this] { TurnBack(); }, BERRY_TIME, false, [this] { TurnBerry(); });
}

void RazzyBehavior::OnEnable() {
    EventEmitter::OnSpecial.Add(this, &RazzyBehavior::ListenSpecial);
    EventEmitter::OnRazzyHiding.Add(this, &RazzyBehavior::ListenRazzyHiding);
    EventEmitter::EmitSpecialAvailableSet();
}

void RazzyBehavior::OnDisable() {
    EventEmitter::OnSpecial.Remove(this, &RazzyBehavior::ListenSpecial);
    EventEmitter::OnRazzyHiding.Remove(this, &RazzyBehavior::ListenRazzyHiding);
}

void RazzyBehavior::FixedUpdate() {
    TimerBehaviour::FixedUpdate();
    if (Core::GameState* game = Core::GameState::Current()) {
        CountDownSpecial(game->RazzySpecialDelay, Engine::Time::fixedDeltaTime());
    }
}

// The camera's occlusion gives back, once the camera is clear, what it hid while the camera was close,
// even if she turned into a berry meanwhile: before each picture the body is put out of sight again.
void RazzyBehavior::LateUpdate() {
    if (!RazzyStateBehavior || !RazzyStateBehavior->GetIsHiding()) return;
    for (const Engine::Ref<Engine::Renderer>& renderer : CharacterRenderers) {
        if (renderer && renderer->enabled()) renderer->SetEnabled(false);
    }
}

// A second press while she is a berry would restart the berry and its recharge.
void RazzyBehavior::ListenSpecial() {
    if (!StateBehavior || !StateBehavior->HasAccess() || TimerTimeLeft(SpecialId()) > 0) return;
    ExecuteAction(SpecialId());
}

void RazzyBehavior::TurnBerry() {
    if (RazzyStateBehavior) RazzyStateBehavior->SetIsHiding(true);
    ShowBody(false);
    if (Core::GameState* game = Core::GameState::Current()) game->RazzySpecialDelay = SPECIAL_DELAY;
    EventEmitter::EmitSpecialAvailableSet();
}

void RazzyBehavior::TurnBack() {
    ShowBody(true);
    if (RazzyStateBehavior) RazzyStateBehavior->SetIsHiding(false);
}

void RazzyBehavior::ListenRazzyHiding(int id) {
    if (id != gameObject().GetInstanceID() || !RazzyStateBehavior) return;
    ShowBody(!RazzyStateBehavior->GetIsHiding());
}

void RazzyBehavior::ShowBody(bool body) {
    if (CharacterCollider) CharacterCollider->SetEnabled(body);
    for (const Engine::Ref<Engine::Renderer>& renderer : CharacterRenderers) {
        if (renderer) renderer->SetEnabled(body);
    }
    if (CharacterController) CharacterController->SetEnabled(body);
    if (BerryObj) BerryObj->SetActive(!body);
}

}  // namespace Traits
