/*
 * RunnerUpdate picks one action and writes it to AlteredState; FixedUpdate reads it back and sets
 * the animator from it. The state object is the only link between the two, so the animator follows
 * the stored action even where RunnerUpdate does not run.
 */
#include "game/characters/AlteredTraits/AnimateHumanoidBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/AlteredTraits/FallBehavior.h"
#include "game/characters/AlteredTraits/IAlteredState.h"
#include "game/characters/AlteredTraits/IAttackBehavior.h"
#include "game/characters/AlteredTraits/SpeedBehavior.h"

namespace AlteredTraits {

using Action = Types::HumanoidAnimationAction;

void AnimateHumanoidBehavior::RunnerUpdate(float) {
    if (!AlteredState) return;
    Action action = Action::Forward;
    // A custom action outranks even a fall and holds until ResetCustomAction; after it come fall,
    // bite and forward.
    if (_customActionSet) {
        action = _customAction;
    } else if (FallBehavior && FallBehavior->HasFallen) {
        action = Action::Fall;
    } else if (AttackBehavior && AttackBehavior->IsAttacking()) {
        action = Action::Bite;
    }
    // Drift the last animation left on the body is dropped with it.
    if (action != AlteredState->GetAnimationAction() && Animator) {
        Engine::Transform& body = Animator->transform();
        body.SetLocalPosition(Engine::Vector3::Zero());
        body.SetLocalRotation(Engine::Quaternion::Identity());
    }
    AlteredState->SetAnimationAction(action);
}

void AnimateHumanoidBehavior::FixedUpdate() {
    if (!AlteredState || !Animator) return;
    const Action action = AlteredState->GetAnimationAction();
    // At most one flag is true; an action without a flag here, such as Idle, clears all four.
    Animator->SetBool("Forward", action == Action::Forward);
    Animator->SetBool("Bite", action == Action::Bite);
    Animator->SetBool("Fall", action == Action::Fall);
    Animator->SetBool("Fly", action == Action::Fly);
    const float speed = SpeedBehavior ? SpeedBehavior->GetSpeedModifier() : 1.0f;
    // A modifier of 3 plays at 2, and one of 0 still plays at 0.5.
    Animator->SetSpeed(Engine::Mathf::Clamp(speed, MIN_SPEED, MAX_SPEED));
}

}  // namespace AlteredTraits
