/*
 * Follows one interaction from reaching an object to finishing or abandoning its work. Trigger
 * contacts set what is held, the interact event starts it, and RunnerUpdate advances it while
 * _hasProcess is set. Cancelling, leaving, being seen, losing the object and finishing all meet in
 * EndInteraction, which puts back the saved state and drops the object. The interact and cancel
 * events reach every subscribed character, so their handlers compare the id with their own.
 */
#include "game/characters/Traits/InteractBehavior.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/characters/Traits/CharacterTrace.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/IAnalytics.h"
#include "game/world/Machines/Machine.h"

namespace Traits {

using Core::EventEmitter;

void InteractBehavior::OnEnable() {
    EventEmitter::OnInteractWithId.Add(this, &InteractBehavior::HandleInteract);
    EventEmitter::OnCancelInteractWithId.Add(this, &InteractBehavior::HandleCancel);
    EventEmitter::OnRestrictInteract.Add(this, &InteractBehavior::HandleRestrict);
}

void InteractBehavior::OnDisable() {
    EventEmitter::OnInteractWithId.Remove(this, &InteractBehavior::HandleInteract);
    EventEmitter::OnCancelInteractWithId.Remove(this, &InteractBehavior::HandleCancel);
    EventEmitter::OnRestrictInteract.Remove(this, &InteractBehavior::HandleRestrict);
}

bool InteractBehavior::IsRestricted(int id) const {
    return std::find(_restrictedIds.begin(), _restrictedIds.end(), id) != _restrictedIds.end();
}

void InteractBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Interactable")) return;
    Engine::GameObject& object = other.gameObject();
    auto* interactable = object.GetComponent<Interactable::IInteractable>();
    // Tested before the code below, so brushing against a restricted object neither replaces the
    // held one nor interrupts its work.
    if (!interactable || IsRestricted(object.GetInstanceID())) return;
    // Walking into another object's volume mid-work stops the work first, as the overlay's exit
    // would; otherwise the game would stay in the previous interaction's state.
    if (_hasInteractable && _hasProcess && _interactable.Get() != interactable) CancelWork("replaced");
    _interactable = interactable;
    _interactableId = object.GetInstanceID();
    _hasInteractable = true;
    _hasProcess = false;
    if (StateBehavior) StateBehavior->SetCanInteract(true);
    Trace(gameObject(), "reach", {Engine::Field("object", object.name()), Engine::Field("in", true)});
    if (object.GetComponent<Machines::Machine>()) {
        Core::IAnalytics::Current().LogEvent("machine_reach");
    }
}

void InteractBehavior::OnTriggerExit(Engine::Collider& other) {
    if (!other.CompareTag("Interactable")) return;
    // Leaving mid-work cancels it (the previous state comes back) instead of stranding the game in
    // the interaction's state.
    if (_hasInteractable && _hasProcess) CancelWork("left");
    Trace(gameObject(), "reach", {Engine::Field("object", other.gameObject().name()), Engine::Field("in", false)});
    Drop();
    if (StateBehavior) StateBehavior->SetCanInteract(false);
}

// Clears only the flags; _interactable and _interactableId keep their old values, so check
// _hasInteractable before relying on either.
void InteractBehavior::Drop() {
    _hasInteractable = false;
    _hasProcess = false;
}

void InteractBehavior::HandleRestrict(Engine::GameObject* object) {
    if (!object) return;
    const int id = object->GetInstanceID();
    // Ids are added once and not removed, so a restriction lasts as long as this component does.
    if (!IsRestricted(id)) _restrictedIds.push_back(id);
    // Restricting an object out of reach only records its id. The held one is let go here as well,
    // since no trigger exit need follow to hide the button.
    if (_hasInteractable && id == _interactableId) {
        Drop();
        if (StateBehavior) StateBehavior->SetCanInteract(false);
    }
}

void InteractBehavior::HandleInteract(int id) {
    // A second press during work is ignored; starting again would save the interaction's own state
    // as the one to return to.
    if (id != gameObject().GetInstanceID() || !_hasInteractable || _hasProcess) return;
    if (!_interactable.IsAlive() || !StateBehavior) {
        Drop();
        return;
    }
    Engine::GameObject& target = _interactable->gameObject();
    const Interactable::InteractParams params = _interactable->StartInteract();
    Trace(gameObject(), "interact_start",
          {Engine::Field("object", target.name()), Engine::Field("state", Engine::ToString(params.NewState)),
           Engine::Field("emit", params.EmitNewState), Engine::Field("process", params.HasProcess)});
    // The object may have restricted itself during the press (a disc, an item box).
    if (!_hasInteractable) return;
    if (params.EmitNewState) {
        // Read before SetState, because this is the state EndInteraction returns to.
        _prevState = StateBehavior->GetState();
        StateBehavior->SetState(params.NewState);
    }
    // Without a process the interaction is over here: the later paths all require _hasProcess, so
    // a state set just above stays in place.
    _hasProcess = params.HasProcess;
}

void InteractBehavior::HandleCancel(int id) {
    if (id != gameObject().GetInstanceID() || !_hasInteractable || !_hasProcess) return;
    CancelWork("cancel");
}

void InteractBehavior::CancelWork(const char* why) {
    // The object may already be destroyed; the character's side must still end, or it would stay
    // in the work state.
    if (_interactable.IsAlive()) _interactable->FinishInteract();
    EndInteraction(why);
}

void InteractBehavior::EndInteraction(const char* why) {
    Trace(gameObject(), "interact_end",
          {Engine::Field("why", why), Engine::Field("state", Engine::ToString(_prevState))});
    if (StateBehavior) StateBehavior->SetState(_prevState);
    Drop();
}

void InteractBehavior::RunnerUpdate(float deltaTime) {
    if (!_hasInteractable || !_hasProcess) return;
    // Checked on every tick before any call on the object, as it can disappear between ticks.
    if (!_interactable.IsAlive()) {
        EndInteraction("gone");
        return;
    }
    if (StateBehavior && StateBehavior->GetEyesCount() >= 1) {
        EndInteraction("seen");  // the machine keeps its step
    } else if (!_interactable->IsProcessFinished()) {
        _interactable->InteractTick(deltaTime);
    } else {
        // The object is told first, while the character is still in the work state. If these calls
        // restrict the object, HandleRestrict clears the flags, but EndInteraction does not test
        // them and still restores the state.
        _interactable->FinishInteract();
        _interactable->FinishProcess();
        EndInteraction("finished");
    }
}

}  // namespace Traits
