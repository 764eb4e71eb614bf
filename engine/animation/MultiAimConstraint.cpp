/*
 * Finds the weighted mean of the live targets, rotates the bone so that its axis points there, and
 * blends that with the bone's own pose by weight.
 */
#include "engine/animation/MultiAimConstraint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

void MultiAimConstraint::Solve() {
    Transform* bone = constrained.Get();
    if (!bone) return;
    // Done before the other early returns, so a weight of 0 or no live target leaves the bone in
    // its own pose, not in the last solution.
    const Quaternion own = _bone.Restore(*bone);
    if (weight() <= 0.0f || aimAxis.SqrMagnitude() < 1e-10f) return;
    Vector3 sum;
    float total = 0.0f;
    for (const Source& s : sources) {
        Transform* t = s.target.Get();
        if (!t || !(s.weight > 0.0f)) continue;
        sum += t->position() * s.weight;
        total += s.weight;
    }
    if (total <= 0.0f) return;
    const Vector3 toAim = sum / total - bone->position();
    if (toAim.SqrMagnitude() < 1e-10f) return;
    const Vector3 axis = bone->rotation() * aimAxis.Normalized();
    bone->SetRotation(Quaternion::FromToRotation(axis, toAim) * bone->rotation());
    _bone.Write(*bone, Quaternion::Slerp(own, bone->localRotation(), weight()));
}

}  // namespace Engine
