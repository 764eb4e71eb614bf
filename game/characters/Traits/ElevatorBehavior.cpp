/*
 * Keeps the object on the elevator registry's list while it touches elevator triggers, counting
 * contacts so that overlapping triggers list it once.
 */
#include "game/characters/Traits/ElevatorBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Registries/ElevatorCharactersRegistry.h"

namespace Traits {

using Registries::ElevatorCharactersRegistry;

void ElevatorBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Elevator")) return;
    ++_contacts;
    if (_listed) return;
    Engine::Ref<ElevatorCharactersRegistry>& registry = ElevatorCharactersRegistry::Current();
    if (!registry.IsAlive()) return;
    registry->MainList.emplace_back(&gameObject());
    _listed = true;
}

void ElevatorBehavior::OnTriggerExit(Engine::Collider& other) {
    if (!other.CompareTag("Elevator") || _contacts == 0) return;
    // With two overlapping triggers the count goes 2, 1, 0, and only the last exit takes the
    // character off the list.
    if (--_contacts > 0 || !_listed) return;
    ElevatorCharactersRegistry::RemoveDirect(&gameObject());
    _listed = false;
}

void ElevatorBehavior::OnDisable() {
    if (_listed) ElevatorCharactersRegistry::RemoveDirect(&gameObject());
    _listed = false;
    // An exit reported after this finds zero and is ignored, so the count cannot go negative.
    _contacts = 0;
}

}  // namespace Traits
