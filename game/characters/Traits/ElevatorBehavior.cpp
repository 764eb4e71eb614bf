#include "game/characters/Traits/ElevatorBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Registries/ElevatorCharactersRegistry.h"

namespace Traits {

using Registries::ElevatorCharactersRegistry;

void ElevatorBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Elevator")) return;
    Engine::Ref<ElevatorCharactersRegistry>& registry = ElevatorCharactersRegistry::Current();
    if (!registry.IsAlive()) return;
    registry->MainList.emplace_back(&gameObject());
    ++_listed;
}

void ElevatorBehavior::OnTriggerExit(Engine::Collider& other) {
    if (!other.CompareTag("Elevator") || _listed == 0) return;
    ElevatorCharactersRegistry::RemoveDirect(&gameObject());
    --_listed;
}

void ElevatorBehavior::OnDisable() {
    for (; _listed > 0; --_listed) ElevatorCharactersRegistry::RemoveDirect(&gameObject());
}

}  // namespace Traits
