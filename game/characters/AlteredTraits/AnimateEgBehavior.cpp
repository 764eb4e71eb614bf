/*
 * Registers a timer action whose curve value, clamped to 0..1, blends the parts between their From
 * and To poses; its closing callback puts them back at From.
 */
#include "game/characters/AlteredTraits/AnimateEgBehavior.h"

namespace AlteredTraits {

void AnimateEgBehavior::Awake() {
    AddTimerAction(
        ANIMATE, [this](float t) { Pose(Engine::Mathf::Clamp01(Curve.Evaluate(t))); }, [this] { Pose(0); },
        AnimationTime, true);
}

// At 0.5 each part sits midway; unassigned parts are skipped.
void AnimateEgBehavior::Pose(float a) {
    if (BackBody) BackBody->transform().SetLocalScale(Engine::Vector3::Lerp(BackBodyScaleFrom, BackBodyScaleTo, a));
    if (FrontBody) FrontBody->transform().SetLocalScale(Engine::Vector3::Lerp(FrontBodyScaleFrom, FrontBodyScaleTo, a));
    if (Head) Head->transform().SetLocalPosition(Engine::Vector3::Lerp(HeadPosFrom, HeadPosTo, a));
}

}  // namespace AlteredTraits
