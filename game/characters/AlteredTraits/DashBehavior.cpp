/*
 * Times the dash: once both timers have run out and the search's distance is within BoostDistance,
 * it raises the effect and refills them. The pace itself is not changed here.
 */
#include "game/characters/AlteredTraits/DashBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/AlteredTraits/AlteredTrace.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/core/Core/EventEmitter.h"

namespace AlteredTraits {

void DashBehavior::RunnerUpdate(float deltaTime) {
    if (!IsEnabled) return;
    if (AccelerationDelay > 0) AccelerationDelay -= deltaTime;
    if (AccelerationTime > 0) AccelerationTime -= deltaTime;
    if (AccelerationDelay > 0 || AccelerationTime > 0 || !SearchBehavior) return;
    if (SearchBehavior->Distance > BoostDistance) return;
    Core::EventEmitter::EmitEffect(Types::Effect::AltDash, transform().position() + Engine::Vector3(0, 0.2f, 0),
                                   Engine::Vector2(1, 1));
    // Both timers count from this moment, so with 0.1 and 10 seconds the next dash can come 10
    // seconds after this one began.
    AccelerationTime = FullAccelerationTime;
    AccelerationDelay = FullAccelerationDelay;
    if (Tracing()) TraceAltered(gameObject(), "altered_dash");
}

}  // namespace AlteredTraits
