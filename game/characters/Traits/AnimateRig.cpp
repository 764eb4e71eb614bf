/*
 * Swings bones around a recorded rest pose to follow the animator's state. AddJoint records the
 * rest pose, LateUpdate reads the state and phase, and Pose works out each joint's goal and moves
 * the bone part of the way there. PoseAt uses the same path with a full blend, so it snaps.
 */
#include "game/characters/Traits/AnimateRig.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Traits {

using Engine::Quaternion;
using Engine::Vector3;

// The bone must stand in its rest pose when this is called. The returned reference holds only
// until the next AddJoint, since growing Joints may move its elements.
AnimateRig::Joint& AnimateRig::AddJoint(Engine::GameObject& bone) {
    Joint& joint = Joints.emplace_back();
    joint.Bone = &bone;
    joint.RestPosition = bone.transform().localPosition();
    joint.RestRotation = bone.transform().localRotation();
    return joint;
}

void AnimateRig::PoseAt(const std::string& state, float phase) { Pose(state, phase, 1.0f); }

void AnimateRig::LateUpdate() {
    const Engine::Animator* animator = Animator.Get();
    if (!animator) return;
    // With Blend 12 a frame of 1/60 s covers 1 - exp(-0.2), about 18% of the way; two such frames
    // cover 33%, the same as one frame of 1/30 s.
    const Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    // Frame-rate independent easing: the same share of the way is left after the same time.
    Pose(info.name, info.Phase(), 1.0f - std::exp(-Blend * Engine::Time::deltaTime()));
}

void AnimateRig::Pose(const std::string& state, float phase, float blend) {
    for (const Joint& joint : Joints) {
        Engine::GameObject* bone = joint.Bone.Get();
        if (!bone) continue;
        Vector3 position = joint.RestPosition;
        Quaternion rotation = joint.RestRotation;
        for (const Motion& motion : joint.Motions) {
            if (motion.State != state) continue;
            // At phase 0.25 with one cycle, Shift 0 gives a wave of 1 and Shift 0.5 gives -1, so
            // two legs swing opposite ways.
            const float wave = std::sin(2.0f * Engine::Mathf::PI * (phase * motion.Cycles + motion.Shift));
            // The turn is applied within the rest rotation, while the position offset below runs
            // along the parent's axes. The first motion matching the state wins.
            rotation = joint.RestRotation * Quaternion::Euler(motion.Offset + motion.Swing * wave);
            position = joint.RestPosition + motion.Move + motion.Lift * wave;
            break;
        }
        Engine::Transform& transform = bone->transform();
        // Easing starts from where the bone is now, so a state change needs no memory of the old
        // pose.
        transform.SetLocalRotation(Quaternion::Slerp(transform.localRotation(), rotation, blend));
        transform.SetLocalPosition(Vector3::Lerp(transform.localPosition(), position, blend));
    }
}

}  // namespace Traits
