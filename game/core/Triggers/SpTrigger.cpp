/*
 * Turns a collider tagged "Player" entering the volume into an analytics event and then a state
 * request; other colliders are ignored.
 */
#include "game/core/Triggers/SpTrigger.h"

#include "engine/physics/Collider.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/IAnalytics.h"

namespace Triggers {

void SpTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    Core::IAnalytics::Current().LogEvent("sp_enter");
    Core::EventEmitter::EmitStateChange(Types::State::SpInit);
}

}  // namespace Triggers
