// Poses a body's joints from its animator: each joint swings about its rest pose by the motion the
// animator's current state gives it, in step with that state's phase, and eases from one state's
// pose into the next instead of snapping.
//
// A motion is a sine over the state's loop: at phase p the joint turns by Offset + Swing * sin(2 pi
// (p * Cycles + Shift)) degrees (Euler, local) and moves by Move + Lift times the same sine (metres,
// local).
// A joint without a motion for the current state goes back to its rest pose. Runs after the
// animators have stepped (LateUpdate), on every peer.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class Animator;
class GameObject;
}  // namespace Engine

namespace Traits {

class AnimateRig : public Engine::Component {
public:
    struct Motion {
        std::string State;
        Engine::Vector3 Offset = Engine::Vector3::Zero();  // degrees
        Engine::Vector3 Swing = Engine::Vector3::Zero();   // degrees
        Engine::Vector3 Lift = Engine::Vector3::Zero();    // metres
        Engine::Vector3 Move = Engine::Vector3::Zero();    // metres, held for the whole state
        float Cycles = 1.0f;                               // swings per loop of the state
        float Shift = 0.0f;                                // fraction of a swing: 0.5 is the opposite leg
    };
    struct Joint {
        Engine::Ref<Engine::GameObject> Bone;
        Engine::Vector3 RestPosition;
        Engine::Quaternion RestRotation;
        std::vector<Motion> Motions;
    };

    // Authored.
    Engine::Ref<Engine::Animator> Animator;
    std::vector<Joint> Joints;
    float Blend = 12.0f;  // how fast a joint eases into a new pose, per second

    // Adds `bone` with its current local pose as its rest pose; its motions are added to the result.
    Joint& AddJoint(Engine::GameObject& bone);
    // Moves every joint all the way to its pose for `state` at `phase` (0..1).
    void PoseAt(const std::string& state, float phase);

protected:
    void LateUpdate() override;

private:
    void Pose(const std::string& state, float phase, float blend);
};

}  // namespace Traits
