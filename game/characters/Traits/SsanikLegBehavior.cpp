/*
 * Turns thumb strokes into a push, Impulse, that RunnerUpdate wears down. A key press takes the
 * same road: it starts a timer action that emits joystick events, and these come back through the
 * subscriptions to HandleStroke. Awake registers the actions under the names FixedUpdate later
 * executes. Taps and untaps reset only the stroke's memory, so every stroke is measured from zero
 * while the push lives on.
 */
#include "game/characters/Traits/SsanikLegBehavior.h"

#include <string>

#include "engine/input/Input.h"
#include "game/core/Core/EventEmitter.h"

namespace Traits {

using Core::EventEmitter;

namespace {

std::string Id(SsanikLegBehavior::Actions action) { return std::string(Engine::ToString(action)); }

}  // namespace

// Both strokes, as on every leg; each leg starts only its own side's.
void SsanikLegBehavior::Awake() {
    // The start callback raises the moving flag and the end callback lowers it, which blocks the
    // key in between. The left stroke points to negative x because HandleStroke flips x for the
    // left leg: from zero, (-0.5, 0.5) adds a push of (0.5, 0.5). Repeating the same vector adds
    // nothing more, since only changes count.
    AddTimerAction(
        Id(Actions::LeftLegMove),
        [](float) {
            EventEmitter::EmitLeftJoystickMovementNorm({-KEY_STROKE.x, KEY_STROKE.y});
        },
        [this] {
            _isLeftLegMoving = false;
            EventEmitter::EmitLeftUntap();
        },
        KEY_STROKE_TIME, false,
        [this] {
            _isLeftLegMoving = true;
            EventEmitter::EmitLeftTap(Engine::Vector2::Zero());
        });
    AddTimerAction(
        Id(Actions::RightLegMove), [](float) { EventEmitter::EmitRightJoystickMovementNorm(KEY_STROKE); },
        [this] {
            _isRightLegMoving = false;
            EventEmitter::EmitRightUntap();
        },
        KEY_STROKE_TIME, false,
        [this] {
            _isRightLegMoving = true;
            EventEmitter::EmitRightTap(Engine::Vector2::Zero());
        });
}

void SsanikLegBehavior::OnEnable() {
    // Remembered so that OnDisable removes exactly the handlers added here.
    _listenedSide = LegSide;
    if (_listenedSide == Leg::Left) {
        EventEmitter::OnLeftTap.Add(this, &SsanikLegBehavior::HandleTap);
        EventEmitter::OnLeftJoystickMovementNorm.Add(this, &SsanikLegBehavior::HandleStroke);
        EventEmitter::OnLeftUntap.Add(this, &SsanikLegBehavior::HandleUntap);
    } else {
        EventEmitter::OnRightTap.Add(this, &SsanikLegBehavior::HandleTap);
        EventEmitter::OnRightJoystickMovementNorm.Add(this, &SsanikLegBehavior::HandleStroke);
        EventEmitter::OnRightUntap.Add(this, &SsanikLegBehavior::HandleUntap);
    }
    // Not tied to a side: a collision weakens both legs.
    EventEmitter::OnCollide.Add(this, &SsanikLegBehavior::HandleCollide);
}

// The side listened to, should the leg have been switched while enabled.
void SsanikLegBehavior::OnDisable() {
    if (_listenedSide == Leg::Left) {
        EventEmitter::OnLeftTap.Remove(this, &SsanikLegBehavior::HandleTap);
        EventEmitter::OnLeftJoystickMovementNorm.Remove(this, &SsanikLegBehavior::HandleStroke);
        EventEmitter::OnLeftUntap.Remove(this, &SsanikLegBehavior::HandleUntap);
    } else {
        EventEmitter::OnRightTap.Remove(this, &SsanikLegBehavior::HandleTap);
        EventEmitter::OnRightJoystickMovementNorm.Remove(this, &SsanikLegBehavior::HandleStroke);
        EventEmitter::OnRightUntap.Remove(this, &SsanikLegBehavior::HandleUntap);
    }
    EventEmitter::OnCollide.Remove(this, &SsanikLegBehavior::HandleCollide);
}

void SsanikLegBehavior::FixedUpdate() {
    if (LegSide == Leg::Left) {
        if (!_isLeftLegMoving && Engine::Input::GetKeyDown(Engine::KeyCode::Q)) ExecuteAction(Id(Actions::LeftLegMove));
    } else if (!_isRightLegMoving && Engine::Input::GetKeyDown(Engine::KeyCode::E)) {
        ExecuteAction(Id(Actions::RightLegMove));
    }
}

void SsanikLegBehavior::RunnerUpdate(float deltaTime) {
    RunnerTimerBehaviour::RunnerUpdate(deltaTime);
    // The clamp also takes away what a stroke drawn back past its start left below zero.
    const float fade = deltaTime * IMPULSE_FADE_K;
    Impulse.x = Engine::Mathf::Clamp(Impulse.x - fade, 0.0f, MAX_IMPULSE);
    Impulse.y = Engine::Mathf::Clamp(Impulse.y - fade, 0.0f, MAX_IMPULSE);
}

void SsanikLegBehavior::HandleTap(Engine::Vector2) { ClearStroke(); }

void SsanikLegBehavior::HandleUntap() { ClearStroke(); }

// Impulse is left alone, so lifting the thumb does not take its push back.
void SsanikLegBehavior::ClearStroke() {
    _moveVec = Engine::Vector2::Zero();
    _movePrev = Engine::Vector2::Zero();
    _moveDiff = Engine::Vector2::Zero();
}

// Pushing the thumb outward or up pushes the leg; drawing it back takes the push away again.
void SsanikLegBehavior::HandleStroke(Engine::Vector2 direction) {
    _movePrev = _moveVec;
    _moveVec = direction;
    // Only the change since the last event counts. On the left leg, going from zero to (-0.6, 0.8)
    // adds (0.6, 0.8), and dropping to (-0.6, 0) then adds (0, -0.8). Impulse may thus leave its
    // range until the next RunnerUpdate clamps it.
    _moveDiff = direction - _movePrev;
    // Measured per event, so a thumb creeping the same distance in small steps makes no roll.
    if (_moveDiff.Magnitude() > ROLL_STEP) EventEmitter::EmitRoll();
    Impulse += Engine::Vector2{LegSide == Leg::Left ? -_moveDiff.x : _moveDiff.x, _moveDiff.y};
}

// A tenth is lost per collision event. The mover emits one on each tick it touches a side, so
// pressing on along a wall keeps wearing the push down: 0.5, 0.45, 0.405.
void SsanikLegBehavior::HandleCollide() { Impulse = Impulse * 0.9f; }

}  // namespace Traits
