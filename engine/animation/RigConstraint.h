// Base of the procedural rig constraints: a weight that blends a bone from its own pose to the
// constraint's solution, applied in LateUpdate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Transform;

class RigConstraint : public Component {
public:
    // 0 leaves the bones as they are posed, 1 applies the solution fully; clamped to 0..1.
    float weight() const { return _weight; }
    void SetWeight(float weight);

protected:
    // Remembers a bone's own local rotation, so that the constraint blends from it each frame
    // instead of from its own output. When something else posed the bone since the constraint last
    // wrote it, that new pose is the bone's own; otherwise the one remembered stays.
    struct BoneMemory {
        Quaternion own;
        Quaternion written;
        bool known = false;
        // Puts the bone back in its own pose and returns that pose.
        Quaternion Restore(Transform& bone);
        void Write(Transform& bone, Quaternion local);
    };

private:
    float _weight = 1.0f;
};

}  // namespace Engine
