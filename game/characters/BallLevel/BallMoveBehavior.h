// Rolls the ball: on each fixed step the movement stick pushes it along the camera's flattened axes
// up to its top speed, and a brake request that arrived since the last step slows it. Kept with the
// characters because it steers by their camera rig.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/core/Types/State.h"

namespace BallLevel {

class BallMoveBehavior : public Engine::Component {
public:
    // The states in which the stick is heeded.
    static constexpr std::array<Types::State, 1> MOVE_STATES = {Types::State::ZurezorChallenge};

    Engine::Ref<Traits::CameraBehavior> CameraBehavior;
    Engine::Ref<Engine::Rigidbody> Rigidbody;
    // Metres per second up to which the stick pushes.
    float Speed = 6.0f;
    // The largest speed change the stick adds in one fixed step.
    float Acceleration = 0.2f;
    // The largest speed a brake request removes in one fixed step.
    float BrakeSpeed = 0.3f;

    void FixedUpdate() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleMovement(Engine::Vector3 value);
    void HandleStateChange(Types::State state);
    void HandleBrake();

    Engine::Vector3 _inputMovement;
    bool _isBraking = false;
};

}  // namespace BallLevel
