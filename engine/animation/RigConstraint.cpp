/*
 * Holds the clamped weight and the bookkeeping that tells a constraint's own output from a new
 * pose.
 */
#include "engine/animation/RigConstraint.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {

void RigConstraint::SetWeight(float weight) { _weight = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f; }

Quaternion RigConstraint::BoneMemory::Restore(Transform& bone) {
    Quaternion now = bone.localRotation();
    if (!known || !(now == written)) {
        own = now;
        known = true;
    }
    bone.SetLocalRotation(own);
    return own;
}

void RigConstraint::BoneMemory::Write(Transform& bone, Quaternion local) {
    bone.SetLocalRotation(local);
    // Read back rather than copied from `local`, so that Restore compares the bone with what it
    // really returned.
    written = bone.localRotation();
}

}  // namespace Engine
