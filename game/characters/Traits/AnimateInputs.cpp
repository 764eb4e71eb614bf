/*
 * Picks the action for a character's legs and turns an action into animator parameters, keeping
 * nothing between calls.
 */
#include "game/characters/Traits/AnimateInputs.h"

#include "engine/animation/Animator.h"
#include "game/characters/Traits/IStateBehavior.h"

namespace Traits {

using Types::HumanoidAnimationAction;

HumanoidAnimationAction ChooseLegsAction(const IStateBehavior& state, const AnimateInputs& inputs) {
    const Engine::Vector2 input = inputs.Movement();
    // The test is for exact zero, so the slightest input already counts as walking.
    if (input.x == 0.0f && input.y == 0.0f) return HumanoidAnimationAction::Idle;
    // With no stamina left a run becomes a walk, even while the run toggle stays on.
    return state.GetIsRunning() && state.GetStamina() > 0.0f ? HumanoidAnimationAction::Run
                                                             : HumanoidAnimationAction::Forward;
}

void ApplyAnimatorAction(Engine::Animator& animator, HumanoidAnimationAction action, float speed, bool bird) {
    // False values are written too, so the boolean of the previous action is cleared without
    // having to remember which it was.
    animator.SetSpeed(speed);
    animator.SetBool("Forward", action == HumanoidAnimationAction::Forward);
    animator.SetBool("Run", action == HumanoidAnimationAction::Run);
    animator.SetBool("Interact", action == HumanoidAnimationAction::Interact);
    animator.SetBool("Fall", action == HumanoidAnimationAction::Fall);
    if (bird) {
        animator.SetBool("Fly", action == HumanoidAnimationAction::Jump);
        animator.SetBool("Glide", action == HumanoidAnimationAction::Glide);
    }
}

}  // namespace Traits
