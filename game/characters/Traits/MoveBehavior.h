// Walks a player character: turns the stick into a camera-relative velocity for the character
// controller, with the jump, the steady fall and the slide on ice.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Types/State.h"

namespace Traits {

class CameraBehavior;
class SpeedBehavior;

// Everything one movement tick depends on, so that the velocity is a pure function of it.
struct MoveArgs {
    Engine::Vector3 InputMovement;
    Engine::Vector3 PrevControllerMovement;
    Engine::Vector3 Forward;  // the camera's, flattened
    Engine::Vector3 SelfForward;
    Engine::Vector3 Right;  // the camera's, flattened
    Engine::Vector3 JumpDirection;
    int OnIceCounter = 0;
    float Speed = 0;
    bool HasJump = false;
    float Gravity = 0;
    float Stamina = 0;
    float DeltaTime = 0;
};

class MoveBehavior : public Common::IRunnerBehavior {
public:
    // The states in which the stick moves the character.
    static constexpr std::array<Types::State, 4> MOVE_STATES = {Types::State::Play, Types::State::Lobby,
                                                                Types::State::Prologue, Types::State::TutorialV3};
    // Share of the last tick's horizontal velocity kept on ice.
    static constexpr float ICE_CARRY = 0.95f;

    // x sideways, z forward, each -1..1; y 0.
    Engine::Vector3 InputMovement;
    Engine::Vector3 PrevControllerMovement;

    Engine::Ref<IStateBehavior> StateBehavior;
    Engine::Ref<Traits::CameraBehavior> CameraBehavior;
    Engine::Ref<Engine::CharacterController> Controller;
    Engine::Ref<Traits::SpeedBehavior> SpeedBehavior;

    // Authored: the jump's velocity, z along the character's forward and y up (x unused).
    Engine::Vector3 JumpDirection{0, 0, 0};
    // A constant fall speed while not jumping, not an acceleration.
    float Gravity = -9.8f;

    static Engine::Vector3 HandleMove(const MoveArgs& args);

    // The controller touched the ground at its last move.
    bool IsGrounded() const;

    void RunnerUpdate(float deltaTime) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleMovement(Engine::Vector3 value);
    void HandleStateChange(Types::State state);
    void HandleJump();

    bool _hasJump = false;
    float _prevAccelerationTime = 0;
};

}  // namespace Traits
