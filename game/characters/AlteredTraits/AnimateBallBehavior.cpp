/*
 * Turns the body a little further each fixed step: D 5 with a speed modifier of 2 gives 10
 * degrees, and a missing SpeedBehavior counts as 1.
 */
#include "game/characters/AlteredTraits/AnimateBallBehavior.h"

#include "engine/core/Transform.h"
#include "game/characters/AlteredTraits/SpeedBehavior.h"

namespace AlteredTraits {

void AnimateBallBehavior::FixedUpdate() {
    const float modifier = SpeedBehavior ? SpeedBehavior->GetSpeedModifier() : 1.0f;
    transform().SetLocalRotation(transform().localRotation() *
                                 Engine::Quaternion::AngleAxis(D * modifier, Engine::Vector3::Right()));
}

}  // namespace AlteredTraits
