// Animates the rolling character, whose body is moved by code instead of an animator: on the
// controlling peer each runner tick chooses the ball's action and writes it to the ball's state;
// on every peer each fixed step rolls, settles, hops or squashes the shown body from that action.
#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/characters/Traits/AnimateInputs.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Types/BallAnimationAction.h"

namespace Engine {
class GameObject;
}

namespace Traits {

class IBallStateBehavior;
class IStateBehavior;

class AnimateBallBehavior : public Common::IRunnerBehavior {
public:
    // Authored; MeshObject is re-pointed by the shown skin's toggler.
    Engine::Ref<Engine::GameObject> MeshObject;
    Engine::Ref<IStateBehavior> StateBehavior;
    Engine::Ref<IBallStateBehavior> BallStateBehavior;
    float MachineTime = 2.0f;  // seconds of one hop while working a machine
    float D = 5.0f;            // degrees rolled per fixed step; also how fast the body settles at rest
    AnimateInputs Locomotion;
    // Hop height fraction (0..1) over the hop's time fraction (0..1).
    Engine::AnimationCurve JumpCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 0);
    // Local poses of the body.
    Engine::Vector3 RestPosition;
    Engine::Vector3 JumpPosition{0, 0.3f, 0};
    Engine::Vector3 NormalPosition;
    Engine::Vector3 NormalScale = Engine::Vector3::One();
    Engine::Vector3 DownedPosition;
    Engine::Vector3 DownedScale{1.2f, 0.4f, 1.2f};

    // A machine first (the ball hops at it even when downed), then downed, then rolling as the run
    // toggle and stamina say.
    Types::BallAnimationAction Choose() const;
    // Poses the shown body for `action` over one fixed step of `step` seconds.
    void Pose(Types::BallAnimationAction action, float step);

    void RunnerUpdate(float deltaTime) override;

protected:
    void FixedUpdate() override;

private:
    float _machineTime = 0.0f;
};

}  // namespace Traits
