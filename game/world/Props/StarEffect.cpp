/*
 * Serves every star effect event with one particle system, moving it to the spot and emitting a
 * burst there.
 */
#include "game/world/Props/StarEffect.h"

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Core/EventEmitter.h"

namespace Props {

void StarEffect::OnEnable() { Core::EventEmitter::OnStarEffect.Add(this, &StarEffect::HandleStarEffect); }

void StarEffect::OnDisable() { Core::EventEmitter::OnStarEffect.Remove(this, &StarEffect::HandleStarEffect); }

void StarEffect::HandleStarEffect(Engine::Vector3 position) {
    // The move comes first, so the burst is emitted from the new position.
    transform().SetPosition(position);
    if (ParticleSystem) ParticleSystem->Emit(BURST);
}

}  // namespace Props
