// What the animation drivers read of a character's locomotion traits, and the choices the humanoid
// and the bird share.
//
// The readers are wired by the character's template to its movement, fall and speed traits (the
// movement input, the fall flag, the speed modifier); one left empty reads as standing still, on its
// feet, at normal speed, so a driver works on a body that has no such trait.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "game/core/Types/HumanoidAnimationAction.h"

namespace Engine {
class Animator;
}

namespace Traits {

class IStateBehavior;

struct AnimateInputs {
    std::function<Engine::Vector2()> InputMovement;
    std::function<bool()> HasFallen;
    std::function<float()> SpeedModifier;

    Engine::Vector2 Movement() const { return InputMovement ? InputMovement() : Engine::Vector2::Zero(); }
    bool Fallen() const { return HasFallen && HasFallen(); }
    float Speed() const { return SpeedModifier ? SpeedModifier() : 1.0f; }
};

// Standing, walking or running, from the movement input and the run toggle with stamina left.
Types::HumanoidAnimationAction ChooseLegsAction(const IStateBehavior& state, const AnimateInputs& inputs);

// Plays `action` on `animator`: the playback speed becomes `speed` and each of the animator's
// booleans ("Forward", "Run", "Interact", "Fall"; with `bird` also "Fly" for Jump and "Glide") is true
// exactly when the action is its own. Idle leaves them all false.
void ApplyAnimatorAction(Engine::Animator& animator, Types::HumanoidAnimationAction action, float speed, bool bird);

}  // namespace Traits
