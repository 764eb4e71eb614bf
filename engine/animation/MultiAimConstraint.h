// Turns a bone (a head, an eye, a turret) so that one of its axes points at weighted targets.
#pragma once

#include <vector>

#include "engine/animation/RigConstraint.h"
#include "engine/core/Object.h"

namespace Engine {

class MultiAimConstraint : public RigConstraint {
public:
    struct Source {
        Ref<Transform> target;
        // >= 0; the aim point is the weighted mean of the live sources' positions.
        float weight = 1.0f;
    };

    Ref<Transform> constrained;
    std::vector<Source> sources;
    // The bone's axis (in its own space) that is turned toward the aim point.
    Vector3 aimAxis = Vector3::Forward();

    // Aims now; LateUpdate calls it each frame. Nothing turns without a live source of weight
    // above 0, or when the aim point is at the bone.
    void Solve();

protected:
    void LateUpdate() override { Solve(); }

private:
    BoneMemory _bone;
};

}  // namespace Engine
