// Animates the flying character: like the humanoid, but it flaps (Jump) while working a machine and
// for JUMP_TIME after each jump tap, and glides whenever it is off the ground and not flapping.
#pragma once

#include "engine/core/Object.h"
#include "game/characters/Traits/AnimateInputs.h"
#include "game/core/Common/IRunnerBehavior.h"

namespace Engine {
class Animator;
class CharacterController;
}  // namespace Engine

namespace Traits {

class IStateBehavior;

class AnimateBirdBehavior : public Common::IRunnerBehavior {
public:
    static constexpr float JUMP_TIME = 0.1f;  // seconds of flapping each tap adds

    // Authored; Animator is re-pointed by the shown skin's toggler. Without a controller the bird
    // counts as grounded.
    Engine::Ref<Engine::Animator> Animator;
    Engine::Ref<IStateBehavior> StateBehavior;
    Engine::Ref<Engine::CharacterController> Controller;
    AnimateInputs Locomotion;

    Types::HumanoidAnimationAction Choose() const;
    float jumpTime() const { return _jumpTime; }

    void RunnerUpdate(float deltaTime) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void HandleJump();

    float _jumpTime = 0.0f;
};

}  // namespace Traits
