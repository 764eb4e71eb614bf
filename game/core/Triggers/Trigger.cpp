/*
 * Drops colliders not tagged "Player", then records the entry before announcing it, so listeners
 * already find Entered() true.
 */
#include "game/core/Triggers/Trigger.h"

#include "engine/physics/Collider.h"
#include "game/core/Core/EventEmitter.h"

namespace Triggers {

void Trigger::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    _entered = true;
    Core::EventEmitter::EmitTrigger(Type);
}

}  // namespace Triggers
