/*
 * Chooses the bird's animation on the runner tick and applies it to the animator on the fixed
 * step, with the action passed between them through StateBehavior. Jump events feed _jumpTime,
 * which holds the wing action until RunnerUpdate has counted it down.
 */
#include "game/characters/Traits/AnimateBirdBehavior.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Core/EventEmitter.h"

namespace Traits {

using Types::HumanoidAnimationAction;

void AnimateBirdBehavior::OnEnable() { Core::EventEmitter::OnJump.Add(this, &AnimateBirdBehavior::HandleJump); }

void AnimateBirdBehavior::OnDisable() { Core::EventEmitter::OnJump.Remove(this, &AnimateBirdBehavior::HandleJump); }

// Taps add up, so a player tapping fast keeps the wings going.
void AnimateBirdBehavior::HandleJump() { _jumpTime = std::max(_jumpTime, 0.0f) + JUMP_TIME; }

HumanoidAnimationAction AnimateBirdBehavior::Choose() const {
    const IStateBehavior& state = *StateBehavior;
    // The order is the priority: a fallen or downed bird ignores taps, and flapping wins over
    // gliding in the air. Without a controller the bird counts as grounded and goes on to the leg
    // actions.
    if (Locomotion.Fallen() || state.GetIsDowned()) return HumanoidAnimationAction::Fall;
    if (state.GetState() == Types::State::Machine || _jumpTime > 0.0f) return HumanoidAnimationAction::Jump;
    const Engine::CharacterController* controller = Controller.Get();
    if (controller && !controller->isGrounded()) return HumanoidAnimationAction::Glide;
    return ChooseLegsAction(state, Locomotion);
}

void AnimateBirdBehavior::RunnerUpdate(float deltaTime) {
    if (IStateBehavior* state = StateBehavior.Get()) state->SetHumanoidAnimationAction(Choose());
    // Counted down after the choice, so a tap is still seen by one tick even if that tick is
    // longer than JUMP_TIME. It may end a little below zero, which HandleJump evens out before
    // adding.
    if (_jumpTime > 0.0f) _jumpTime -= deltaTime;
}

void AnimateBirdBehavior::FixedUpdate() {
    IStateBehavior* state = StateBehavior.Get();
    Engine::Animator* animator = Animator.Get();
    if (!state || !animator) return;
    ApplyAnimatorAction(*animator, state->GetHumanoidAnimationAction(), Locomotion.Speed(), true);
}

}  // namespace Traits
