/*
 * The trigger callbacks keep the reach state and the Interact event reads it before running the
 * action. Leaving the volume and being disabled both end in LeaveReach, so the state and the
 * button change together.
 */
#include "game/world/Vexlos/InteractBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Core/EventEmitter.h"
#include "game/world/Interactable/WorldTrace.h"

namespace Vexlos {

void InteractBehavior::OnEnable() { Core::EventEmitter::OnInteract.Add(this, &InteractBehavior::HandleInteract); }

void InteractBehavior::OnDisable() {
    Core::EventEmitter::OnInteract.Remove(this, &InteractBehavior::HandleInteract);
    LeaveReach();
}

void InteractBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    _playerInReach = true;
    PlayerObject = &other.gameObject();
    Core::EventEmitter::EmitReach(true);
}

void InteractBehavior::OnTriggerExit(Engine::Collider& other) {
    if (other.CompareTag("Player")) LeaveReach();
}

void InteractBehavior::LeaveReach() {
    // Lets one entry send at most one OnReach(false), even when an exit or a derived class's call
    // is followed by OnDisable.
    if (!_playerInReach) return;
    // The state is cleared before the event goes out, so a listener that asks already finds the
    // player out of reach.
    _playerInReach = false;
    PlayerObject = Engine::Ref<Engine::GameObject>();
    Core::EventEmitter::EmitReach(false);
}

void InteractBehavior::HandleInteract() {
    if (!_playerInReach || !OnInteract) return;
    Interactable::Trace("press", {Engine::Field("object", name())});
    // A copy: the action may destroy this object, or set another action.
    const std::function<void()> action = OnInteract;
    action();
}

}  // namespace Vexlos
