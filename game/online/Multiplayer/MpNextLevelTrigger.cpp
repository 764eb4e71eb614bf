/*
 * Offers the next floor once this one is finished and requests the advance when everyone is in the
 * elevator. Count events refresh the display, while trigger contacts pass through the checks in
 * OnTriggerStay and end in a local start or in remote requests. The _mutex flag limits this to one
 * request until the character leaves the trigger.
 */
#include "game/online/Multiplayer/MpNextLevelTrigger.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/ElevatorCharactersRegistry.h"
#include "game/online/Multiplayer/MpLevelBehavior.h"

namespace Multiplayer {

namespace {

// Other players' characters also carry colliders on this peer; the registry test keeps them from
// making requests here or releasing _mutex.
bool IsOwnCharacter(const Engine::Collider& other) {
    return other.CompareTag("Player") && Registries::ControlledCharacterRegistry::Contains(&other.gameObject());
}

}  // namespace

void MpNextLevelTrigger::OnEnable() {
    ExitTrigger::OnEnable();
    Core::EventEmitter::OnMachineCountSet.Add(this, &MpNextLevelTrigger::Refresh);
    Core::EventEmitter::OnDebugNextLevel.Add(this, &MpNextLevelTrigger::DebugNextLevel);
    // Count events raised before the subscription were missed, so the display is brought up to
    // date by hand.
    Refresh();
}

void MpNextLevelTrigger::OnDisable() {
    ExitTrigger::OnDisable();
    Core::EventEmitter::OnMachineCountSet.Remove(this, &MpNextLevelTrigger::Refresh);
    Core::EventEmitter::OnDebugNextLevel.Remove(this, &MpNextLevelTrigger::DebugNextLevel);
}

void MpNextLevelTrigger::Refresh() {
    const bool finished = IsFloorFinished();
    Show(Display, finished);
    if (finished) Label(Text, Engine::Format("Go to floor {0}", FloorNumber() + 1));
}

bool MpNextLevelTrigger::AllInElevator() {
    const Registries::CharactersRegistry* characters = Registries::CharactersRegistry::Current().Get();
    const Registries::ElevatorCharactersRegistry* elevator = Registries::ElevatorCharactersRegistry::Current().Get();
    // Only sizes are compared: 2 in the elevator of 3 characters gives false, 3 of 3 gives true. A
    // missing registry counts as not ready.
    return characters && elevator && elevator->MainList.size() == characters->Characters.size();
}

void MpNextLevelTrigger::OnTriggerStay(Engine::Collider& other) {
    // Contact is reported repeatedly, so a check that fails now, such as a player still outside,
    // is simply tried again on a later call.
    if (_mutex || !IsOwnCharacter(other) || !IsFloorFinished() || !AllInElevator()) return;
    auto* own = other.gameObject().GetComponent<MpLevelBehavior>();
    if (!own) return;
    _mutex = true;
    if (own->HasFloorAccess()) {
        own->NextLevelInit();
        return;
    }
    // Requests go to every other character's peer because the floor's holder is not looked up;
    // peers without floor access ignore them in StartNextFloor. With 3 characters that makes 2
    // calls.
    for (MpLevelBehavior* character : own->SessionCharacters()) {
        if (character != own) character->RpcNextLevelInit();
    }
}

void MpNextLevelTrigger::OnTriggerExit(Engine::Collider& other) {
    if (IsOwnCharacter(other)) _mutex = false;
}

void MpNextLevelTrigger::DebugNextLevel() {
    auto* own = Registries::ControlledCharacterRegistry::First();
    MpLevelBehavior* level = own ? own->GetComponent<MpLevelBehavior>() : nullptr;
    if (!level) return;
    // Skips the machine, elevator and _mutex checks, and includes the own character, since this
    // peer may be the one holding the floor.
    for (MpLevelBehavior* character : level->SessionCharacters()) character->RpcNextLevelInit();
}

}  // namespace Multiplayer
