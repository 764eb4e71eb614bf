// Chooses the body action on the deciding peer's tick and drives the animator from the shared state
// on every peer's fixed step.
#pragma once

#include "engine/core/Object.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Types/HumanoidAnimationAction.h"

namespace Engine {
class Animator;
}

namespace AlteredTraits {

class FallBehavior;
class IAlteredState;
class IAttackBehavior;
class SpeedBehavior;

class AnimateHumanoidBehavior : public Common::IRunnerBehavior {
public:
    static constexpr float MIN_SPEED = 0.5f;
    static constexpr float MAX_SPEED = 2.0f;

    Engine::Ref<IAlteredState> AlteredState;
    Engine::Ref<Engine::Animator> Animator;
    Engine::Ref<AlteredTraits::FallBehavior> FallBehavior;
    Engine::Ref<IAttackBehavior> AttackBehavior;
    Engine::Ref<AlteredTraits::SpeedBehavior> SpeedBehavior;

    void SetCustomAction(Types::HumanoidAnimationAction action) {
        _customAction = action;
        _customActionSet = true;
    }
    void ResetCustomAction() { _customActionSet = false; }

    void RunnerUpdate(float deltaTime) override;

protected:
    void FixedUpdate() override;

private:
    bool _customActionSet = false;
    Types::HumanoidAnimationAction _customAction = Types::HumanoidAnimationAction::Idle;
};

}  // namespace AlteredTraits
