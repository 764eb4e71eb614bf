// Bends a root-mid-tip chain (an arm or a leg) so that the tip reaches a target, blended by weight.
#pragma once

#include "engine/animation/RigConstraint.h"
#include "engine/core/Object.h"

namespace Engine {

class TwoBoneIKConstraint : public RigConstraint {
public:
    // The chain: mid must be under root and tip under mid in the hierarchy. Bone lengths are
    // what the transforms give; they never stretch.
    Ref<Transform> root, mid, tip;
    Ref<Transform> target;
    // Optional: the chain bends toward this point (an elbow or knee pole); without it, it keeps
    // the bend it has, or bends toward the root's up when it is straight.
    Ref<Transform> hint;
    // How much the tip also takes the target's rotation, 0..1, on top of the weight.
    float targetRotationWeight = 1.0f;

    // Solves now; LateUpdate calls it each frame. The tip reaches a target within reach exactly;
    // one out of reach gets the chain straight toward it.
    void Solve();

protected:
    void LateUpdate() override { Solve(); }

private:
    BoneMemory _root, _mid, _tip;
    bool _reported = false;
};

}  // namespace Engine
