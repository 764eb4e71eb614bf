/*
 * Tracks which colliders of this player's own character are inside the exit and, once the floor is
 * finished, ends the run through TakeExit. Two paths lead there: Enter, and Refresh when it finds
 * the floor finished with the character already inside. Both rely on _occupant and _inside, which
 * the trigger callbacks keep, and _taken lets only the first successful pass through.
 */
#include "game/online/Multiplayer/MpReturnTrigger.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/online/Multiplayer/MpExitBehavior.h"
#include "game/world/Interactable/WorldTrace.h"

namespace Multiplayer {

namespace {

// The tag alone would let teammates through, since MpState gives it to standing characters of
// other players too; the registry narrows it to the character controlled here.
bool IsOwnCharacter(Engine::Collider& other) {
    return other.CompareTag("Player") && Registries::ControlledCharacterRegistry::Contains(&other.gameObject());
}

}  // namespace

void MpReturnTrigger::OnEnable() {
    ExitTrigger::OnEnable();
    // A peer that neither worked the machine nor recounted learns of it only from the shared count.
    Core::EventEmitter::OnMachineCountSet.Add(this, &MpReturnTrigger::Refresh);
    Refresh();
}

void MpReturnTrigger::OnDisable() {
    ExitTrigger::OnDisable();
    Core::EventEmitter::OnMachineCountSet.Remove(this, &MpReturnTrigger::Refresh);
}

int MpReturnTrigger::OfferedOil() const {
    const Core::GameState* game = Core::GameState::Current();
    return game ? game->UnsafeOil : 0;
}

void MpReturnTrigger::Refresh() {
    const bool finished = IsFloorFinished();
    Show(ReturnDisplay, finished);
    if (finished) Label(ReturnText, Engine::Format("Save {0}", OfferedOil()));
    // Standing in the exit as the last machine finishes counts as walking in.
    if (finished && IsOccupied()) TakeExit();
}

void MpReturnTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (IsOwnCharacter(other)) {
        // A different character starts a fresh count, so colliders of the old one cannot keep the
        // exit occupied. A character with two colliders counts to 2; when one leaves, 1 remains
        // and it is still inside.
        if (_occupant.Get() != &other.gameObject()) _inside = 0;
        _occupant = &other.gameObject();
        ++_inside;
    }
    // Comes last so that an Enter raised by the base already finds _occupant set; TakeExit gives
    // up without it.
    ExitTrigger::OnTriggerEnter(other);
}

void MpReturnTrigger::OnTriggerExit(Engine::Collider& other) {
    if (&other.gameObject() == _occupant.Get() && _inside > 0 && --_inside == 0) _occupant.Reset();
}

void MpReturnTrigger::Enter() { TakeExit(); }

void MpReturnTrigger::TakeExit() {
    Engine::GameObject* character = _occupant.Get();
    Core::GameState* game = Core::GameState::Current();
    if (_taken || IsDestroying() || !character || !game || !IsFloorFinished()) return;
    auto* exit = character->GetComponent<MpExitBehavior>();
    // Pay is the last test, so nothing is asked of the player when another one fails, and a
    // refused payment leaves _taken false for a later try.
    if (!exit || exit->IsLeaving() || !Pay()) return;
    _taken = true;
    Core::CountersController::SetIfMax(Types::Counter::MaxFloorFinished, FloorNumber());
    Core::IAnalytics::Current().LogIntEvent(EventName(), "room", FloorNumber());
    Grant();
    if (Interactable::Tracing()) {
        Interactable::Trace("mp_return", {Engine::Field("exit", name()), Engine::Field("floor", FloorNumber()),
                                          Engine::Field("oil", game->UnsafeOil)});
    }
    // Set before anything can bring the main scene up, so that it shows the success.
    game->MpExitReason = Types::MpExitReason::Success;
    Core::EventEmitter::EmitStateChange(Types::State::Loading);
    exit->Shutdown();
    Core::EventEmitter::EmitSessionExit();
}

}  // namespace Multiplayer
