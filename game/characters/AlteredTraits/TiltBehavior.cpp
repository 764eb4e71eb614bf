#include "game/characters/AlteredTraits/TiltBehavior.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace AlteredTraits {

// From the heading it has, so that a character placed facing anywhere does not lurch on its first step.
void TiltBehavior::OnEnable() { _prevY = transform().localEulerAngles().y; }

void TiltBehavior::FixedUpdate() {
    const float yaw = transform().localEulerAngles().y;
    // The turn the short way round: a heading that crosses 0/360 degrees is a small turn, not a whole one.
    _diffY = Engine::Mathf::DeltaAngle(yaw, _prevY);
    _prevY = yaw;
    if (!TiltTarget) return;
    Engine::Transform& target = TiltTarget->transform();
    target.SetLocalRotation(
        Engine::Quaternion::Slerp(target.localRotation(), Engine::Quaternion::Euler(0, 0, _diffY * AngleM), AngleT));
}

}  // namespace AlteredTraits
