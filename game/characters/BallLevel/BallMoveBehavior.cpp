/*
 * Collects input from events and turns it into forces on the rigidbody at the fixed step. The
 * handlers only store what they hear: the stick value stays until the next movement or state
 * change, while a brake request is spent by the next step that has a body. FixedUpdate reads the
 * velocity once, so push and brake are both worked out from the speed at the start of the step.
 */
#include "game/characters/BallLevel/BallMoveBehavior.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace BallLevel {

using Engine::Vector3;

void BallMoveBehavior::OnEnable() {
    Core::EventEmitter::OnMovement.Add(this, &BallMoveBehavior::HandleMovement);
    Core::EventEmitter::OnStateChange.Add(this, &BallMoveBehavior::HandleStateChange);
    Core::EventEmitter::OnBrake.Add(this, &BallMoveBehavior::HandleBrake);
}

void BallMoveBehavior::OnDisable() {
    Core::EventEmitter::OnMovement.Remove(this, &BallMoveBehavior::HandleMovement);
    Core::EventEmitter::OnStateChange.Remove(this, &BallMoveBehavior::HandleStateChange);
    Core::EventEmitter::OnBrake.Remove(this, &BallMoveBehavior::HandleBrake);
}

void BallMoveBehavior::HandleMovement(Vector3 value) {
    const Core::GameState* gameState = Core::GameState::Current();
    if (!gameState || std::find(MOVE_STATES.begin(), MOVE_STATES.end(), gameState->state) == MOVE_STATES.end()) {
        return;
    }
    _inputMovement = value;
}

// Zeroed on each state change; otherwise the last stick value would go on pushing in a state where
// HandleMovement ignores new ones.
void BallMoveBehavior::HandleStateChange(Types::State) { _inputMovement = Vector3::Zero(); }

void BallMoveBehavior::HandleBrake() { _isBraking = true; }

// Forces spread over one step, so each is exactly the speed change it is meant to make.
void BallMoveBehavior::FixedUpdate() {
    Engine::Rigidbody* body = Rigidbody.Get();
    if (!body) return;
    const float step = Engine::Time::fixedDeltaTime();
    const float mass = body->mass();
    const Vector3 velocity = body->velocity();
    const float speed = velocity.Magnitude();

    if (CameraBehavior) {
        Vector3 direction =
            CameraBehavior->GetForward() * _inputMovement.z + CameraBehavior->GetRight() * _inputMovement.x;
        // A half-tilted stick pushes half as hard.
        if (direction.Magnitude() > 1) direction = direction.Normalized();
        // The push shrinks to what is left below Speed and never turns negative. With Speed 6 and
        // Acceleration 0.2, a ball at 3 gains 0.2, at 5.9 it gains 0.1, and at 7 it gains nothing
        // but is not slowed either.
        const float gain = std::clamp(Speed - speed, 0.0f, Acceleration);
        body->AddForce(direction * mass * gain / step, Engine::ForceMode::Force);
    }

    if (_isBraking) {
        // Capped at the current speed so that braking stops the ball and does not throw it
        // backwards: at 0.1 it removes 0.1, not 0.3.
        const float brake = std::min(BrakeSpeed, speed);
        body->AddForce(-velocity.Normalized() * mass * brake / step, Engine::ForceMode::Force);
    }
    _isBraking = false;
}

}  // namespace BallLevel
