/*
 * Turns a legged character's state and inputs into an action and plays it, with the stored action
 * as the link between the two steps. RunnerUpdate writes the action and FixedUpdate reads it back,
 * so a new choice shows from the next fixed step.
 */
#include "game/characters/Traits/AnimateHumanoidBehavior.h"

#include "engine/animation/Animator.h"
#include "game/characters/Traits/IStateBehavior.h"

namespace Traits {

using Types::HumanoidAnimationAction;

HumanoidAnimationAction AnimateHumanoidBehavior::Choose(const IStateBehavior& state, const AnimateInputs& inputs) {
    if (inputs.Fallen() || state.GetIsDowned()) return HumanoidAnimationAction::Fall;
    if (state.GetState() == Types::State::Machine) return HumanoidAnimationAction::Interact;
    return ChooseLegsAction(state, inputs);
}

void AnimateHumanoidBehavior::RunnerUpdate(float) {
    if (IStateBehavior* state = StateBehavior.Get()) state->SetHumanoidAnimationAction(Choose(*state, Locomotion));
}

void AnimateHumanoidBehavior::FixedUpdate() {
    IStateBehavior* state = StateBehavior.Get();
    Engine::Animator* animator = Animator.Get();
    if (!state || !animator) return;
    // The speed comes from this peer's own Locomotion, while the action comes from the shared
    // state.
    ApplyAnimatorAction(*animator, state->GetHumanoidAnimationAction(), Locomotion.Speed(), false);
}

}  // namespace Traits
