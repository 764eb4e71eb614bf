/*
 * Picks an action for the ball and poses its mesh from it. The two halves meet only in
 * BallStateBehavior: RunnerUpdate writes the action there and FixedUpdate reads it back, so posing
 * needs neither the input nor the character's state. Pose works from the mesh's present rotation
 * and, for hops, from _machineTime, so its result depends on the steps before it.
 */
#include "game/characters/Traits/AnimateBallBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Core/GameState.h"

namespace Traits {

using Engine::Quaternion;
using Types::BallAnimationAction;

BallAnimationAction AnimateBallBehavior::Choose() const {
    // StateBehavior must be set here; RunnerUpdate checks it before calling, and any other caller
    // has to do the same.
    const IStateBehavior& state = *StateBehavior;
    if (state.GetState() == Types::State::Machine) return BallAnimationAction::Jump;
    if (state.GetIsDowned()) return BallAnimationAction::Downed;
    const Engine::Vector2 input = Locomotion.Movement();
    if (input.x == 0.0f && input.y == 0.0f) return BallAnimationAction::Idle;
    // The run's own values: the ball has always read them straight from the game state.
    const Core::GameState* game = Core::GameState::Current();
    // Fast rolling needs both the run toggle and some stamina left; at zero stamina, or with no
    // game state, the ball rolls at the plain rate.
    return game && game->IsRunning && game->Stamina > 0.0f ? BallAnimationAction::RollFast : BallAnimationAction::Roll;
}

void AnimateBallBehavior::RunnerUpdate(float) {
    if (!StateBehavior.Get()) return;
    if (IBallStateBehavior* ball = BallStateBehavior.Get()) ball->SetBallAnimationAction(Choose());
}

void AnimateBallBehavior::FixedUpdate() {
    if (IBallStateBehavior* ball = BallStateBehavior.Get())
        Pose(ball->GetBallAnimationAction(), Engine::Time::fixedDeltaTime());
}

void AnimateBallBehavior::Pose(BallAnimationAction action, float step) {
    Engine::GameObject* mesh = MeshObject.Get();
    if (!mesh) return;
    Engine::Transform& body = mesh->transform();
    if (action == BallAnimationAction::Downed) {
        body.SetLocalPosition(DownedPosition);
        body.SetLocalScale(DownedScale);
        body.SetLocalRotation(Quaternion::Identity());
        return;
    }
    // Position and scale are put back first, so a ball that was squashed while downed regains its
    // shape whatever it does next.
    body.SetLocalPosition(NormalPosition);
    body.SetLocalScale(NormalScale);
    switch (action) {
        case BallAnimationAction::Idle:
            if (Quaternion::Dot(body.localRotation(), Quaternion::Identity()) > 0.999999f) return;
            // Turns by a share of what is left, so settling slows down near the end. With D at 5
            // and a step of 0.02 s the share is 0.1: 90 degrees become 81, then about 73.
            body.SetLocalRotation(Quaternion::Slerp(body.localRotation(), Quaternion::Identity(), step * D));
            body.SetLocalPosition(RestPosition);
            break;
        case BallAnimationAction::Roll:
        case BallAnimationAction::RollFast: {
            // The angle is per step and not scaled by its length. With D at 5 and a locomotion
            // speed of 1, that is 5 degrees a step for Roll and 10 for RollFast.
            const float degrees = (action == BallAnimationAction::RollFast ? 2.0f : 1.0f) * D * Locomotion.Speed();
            body.SetLocalRotation(body.localRotation() * Quaternion::AngleAxis(degrees, Engine::Vector3::Right()));
            body.SetLocalPosition(RestPosition);
            break;
        }
        case BallAnimationAction::Jump:
            // A used-up timer starts a new hop, and the body spends this first step at
            // NormalPosition. Hops therefore repeat for as long as the action stays Jump.
            if (_machineTime <= 0.0f) {
                _machineTime = MachineTime;
                return;
            }
            _machineTime -= step;
            if (_machineTime > 0.0f) {
                // The timer counts down while the curve wants time going up, hence the 1 minus.
                // With MachineTime 2 and 1.5 s left, the curve is read at 0.25. The clamp keeps
                // the body between RestPosition and JumpPosition even if the curve overshoots.
                const float h = Engine::Mathf::Clamp01(JumpCurve.Evaluate(1.0f - _machineTime / MachineTime));
                body.SetLocalPosition(RestPosition + (JumpPosition - RestPosition) * h);
            } else {
                body.SetLocalPosition(RestPosition);
            }
            break;
        case BallAnimationAction::Downed:
            break;
    }
}

}  // namespace Traits
