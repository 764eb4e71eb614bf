/*
 * Filters debuff events by kind and by the controlled character's instance id, then leaves the
 * timing to a TimedCount and announces the effect.
 */
#include "game/world/Vexlos/DebuffController.h"

#include "engine/core/GameObject.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"

namespace Vexlos {

void DebuffController::OnEnable() { Core::EventEmitter::OnDebuff.Add(this, &DebuffController::HandleDebuff); }

void DebuffController::OnDisable() { Core::EventEmitter::OnDebuff.Remove(this, &DebuffController::HandleDebuff); }

void DebuffController::HandleDebuff(Types::Debuff debuff, int id) {
    if (debuff != Types::Debuff::Slow) return;
    Engine::GameObject* controlled = Registries::ControlledCharacterRegistry::First();
    if (!controlled || controlled->GetInstanceID() != id) return;
    // Two debuffs 2 s apart take the count through 1, 2, 1 and 0, reaching 0 at 7 s.
    _slow.Raise(*this, SLOW_TIME);
    Core::EventEmitter::EmitDebuffEffect(Types::Debuff::Slow);
}

}  // namespace Vexlos
