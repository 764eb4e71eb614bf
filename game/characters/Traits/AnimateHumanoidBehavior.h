// Animates a character with legs: on the controlling peer each runner tick chooses the body's action
// and writes it to the state access; on every peer each fixed step plays the shared action on the
// animator of the skin shown, so other players see what the controller chose.
#pragma once

#include "engine/core/Object.h"
#include "game/characters/Traits/AnimateInputs.h"
#include "game/core/Common/IRunnerBehavior.h"

namespace Engine {
class Animator;
}

namespace Traits {

class IStateBehavior;

class AnimateHumanoidBehavior : public Common::IRunnerBehavior {
public:
    // Authored; Animator is re-pointed by the shown skin's toggler.
    Engine::Ref<Engine::Animator> Animator;
    Engine::Ref<IStateBehavior> StateBehavior;
    AnimateInputs Locomotion;

    // Fall while fallen or downed, even at a machine; Interact at a machine; else the legs' action.
    static Types::HumanoidAnimationAction Choose(const IStateBehavior& state, const AnimateInputs& inputs);

    void RunnerUpdate(float deltaTime) override;

protected:
    void FixedUpdate() override;
};

}  // namespace Traits
