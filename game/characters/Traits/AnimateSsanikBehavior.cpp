/*
 * Moves the IK targets of two legs and two hands from stroke vectors. Thumb events, or the leg
 * flags on a peer without access, set a target vector for each side; FixedUpdate eases the current
 * vectors towards them and places the targets as offsets from the rest positions. Start has to
 * record those positions before the first placement. The thumb handlers also publish whether each
 * leg is moving.
 */
#include "game/characters/Traits/AnimateSsanikBehavior.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/core/Core/EventEmitter.h"

namespace Traits {

using Core::EventEmitter;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// An unset target reads as zero, which does no harm because Place skips it as well.
Vector3 LocalPosition(const Engine::Ref<Engine::GameObject>& target) {
    return target ? target->transform().localPosition() : Vector3::Zero();
}

void Place(const Engine::Ref<Engine::GameObject>& target, Vector3 position) {
    if (target) target->transform().SetLocalPosition(position);
}

}  // namespace

void AnimateSsanikBehavior::Start() {
    LeftLegTargetStartPos = LocalPosition(LeftLegTarget);
    RightLegTargetStartPos = LocalPosition(RightLegTarget);
    LeftHandTargetStartPos = LocalPosition(LeftHandTarget);
    RightHandTargetStartPos = LocalPosition(RightHandTarget);
    // The references are copied here, so a constraint assigned after Start does not get its weight
    // set by FixedUpdate.
    _constraints = {LeftLegConstraint, RightLegConstraint, LeftHandConstraint, RightHandConstraint};
}

void AnimateSsanikBehavior::OnEnable() {
    EventEmitter::OnLeftTap.Add(this, &AnimateSsanikBehavior::HandleLeftTap);
    EventEmitter::OnLeftUntap.Add(this, &AnimateSsanikBehavior::HandleLeftUntap);
    EventEmitter::OnLeftJoystickMovementNorm.Add(this, &AnimateSsanikBehavior::HandleLeftStroke);
    EventEmitter::OnRightTap.Add(this, &AnimateSsanikBehavior::HandleRightTap);
    EventEmitter::OnRightUntap.Add(this, &AnimateSsanikBehavior::HandleRightUntap);
    EventEmitter::OnRightJoystickMovementNorm.Add(this, &AnimateSsanikBehavior::HandleRightStroke);
    EventEmitter::OnSsanikLeftLegMoving.Add(this, &AnimateSsanikBehavior::HandleLeftLegMoving);
    EventEmitter::OnSsanikRightLegMoving.Add(this, &AnimateSsanikBehavior::HandleRightLegMoving);
}

void AnimateSsanikBehavior::OnDisable() {
    EventEmitter::OnLeftTap.Remove(this, &AnimateSsanikBehavior::HandleLeftTap);
    EventEmitter::OnLeftUntap.Remove(this, &AnimateSsanikBehavior::HandleLeftUntap);
    EventEmitter::OnLeftJoystickMovementNorm.Remove(this, &AnimateSsanikBehavior::HandleLeftStroke);
    EventEmitter::OnRightTap.Remove(this, &AnimateSsanikBehavior::HandleRightTap);
    EventEmitter::OnRightUntap.Remove(this, &AnimateSsanikBehavior::HandleRightUntap);
    EventEmitter::OnRightJoystickMovementNorm.Remove(this, &AnimateSsanikBehavior::HandleRightStroke);
    EventEmitter::OnSsanikLeftLegMoving.Remove(this, &AnimateSsanikBehavior::HandleLeftLegMoving);
    EventEmitter::OnSsanikRightLegMoving.Remove(this, &AnimateSsanikBehavior::HandleRightLegMoving);
}

// A new touch starts from rest, just as a lifted thumb returns to it; where the tap landed does
// not matter.
void AnimateSsanikBehavior::HandleLeftTap(Vector2) { HandleLeftUntap(); }

void AnimateSsanikBehavior::HandleLeftUntap() {
    _leftTargetVec = Vector2::Zero();
    SetLeftMoving(false);
}

// A leg reaches only outward and forward, whatever way the thumb goes.
void AnimateSsanikBehavior::HandleLeftStroke(Vector2 direction) {
    // The reach is clipped but the moving flag is judged on the raw stroke: (0.6, -0.3) clips to
    // (0, 0), yet its length of 0.67 still counts as moving.
    _leftTargetVec = {std::min(direction.x, 0.0f), std::max(direction.y, 0.0f)};
    SetLeftMoving(direction.Magnitude() > MOVING_STROKE);
}

void AnimateSsanikBehavior::HandleRightTap(Vector2) { HandleRightUntap(); }

void AnimateSsanikBehavior::HandleRightUntap() {
    _rightTargetVec = Vector2::Zero();
    SetRightMoving(false);
}

void AnimateSsanikBehavior::HandleRightStroke(Vector2 direction) {
    // Mirror of the left leg: outward is positive x here, so negative x is cut off.
    _rightTargetVec = {std::max(direction.x, 0.0f), std::max(direction.y, 0.0f)};
    SetRightMoving(direction.Magnitude() > MOVING_STROKE);
}

void AnimateSsanikBehavior::SetLeftMoving(bool moving) {
    // Without a SsanikStateBehavior the leg still follows the thumb on this device, but no flag is
    // published.
    if (SsanikStateBehavior) SsanikStateBehavior->SetIsLeftLegMoving(moving);
}

void AnimateSsanikBehavior::SetRightMoving(bool moving) {
    if (SsanikStateBehavior) SsanikStateBehavior->SetIsRightLegMoving(moving);
}

// The thumbs of this device are not the watched walker's: only its flags are.
void AnimateSsanikBehavior::HandleLeftLegMoving(int id) {
    // The peer with access leaves here, so the fixed pose does not overwrite the reach its thumbs
    // set. The id check drops events about other characters.
    if (!State || State->HasAccess() || id != gameObject().GetInstanceID() || !SsanikStateBehavior) return;
    // Outward is negative x for the left leg, so the pose is mirrored to (-0.5, 0.5); at the
    // default reach that places the foot target 0.025 to the side and 0.025 forward.
    _leftTargetVec =
        SsanikStateBehavior->GetIsLeftLegMoving() ? Vector2{-STROKE_POSE.x, STROKE_POSE.y} : Vector2::Zero();
}

void AnimateSsanikBehavior::HandleRightLegMoving(int id) {
    if (!State || State->HasAccess() || id != gameObject().GetInstanceID() || !SsanikStateBehavior) return;
    _rightTargetVec = SsanikStateBehavior->GetIsRightLegMoving() ? STROKE_POSE : Vector2::Zero();
}

void AnimateSsanikBehavior::FixedUpdate() {
    // Working a machine and lying fallen are the animation's poses, limbs and all.
    const auto action = State ? State->GetHumanoidAnimationAction() : Types::HumanoidAnimationAction::Idle;
    // A missing State counts as Idle, which keeps the constraints at full weight.
    const bool animated =
        action == Types::HumanoidAnimationAction::Interact || action == Types::HumanoidAnimationAction::Fall;
    // Weight 0 hands the limbs to the animation. The targets below keep easing meanwhile, so they
    // are up to date when the weight returns to 1.
    for (const auto& constraint : _constraints) {
        if (constraint) constraint->SetWeight(animated ? 0.0f : 1.0f);
    }
    // Half of the remaining way is covered per fixed step: from 0 towards 1 the vector goes 0.5,
    // 0.75, 0.875.
    _leftCurrentVec += (_leftTargetVec - _leftCurrentVec) * EASE;
    // The offset is added to the recorded rest position, not to the current one, so it does not
    // build up over steps. Height stays at rest.
    Place(LeftLegTarget, LeftLegTargetStartPos + Vector3{_leftCurrentVec.x * DX, 0, _leftCurrentVec.y * DZ});
    _rightCurrentVec += (_rightTargetVec - _rightCurrentVec) * EASE;
    Place(RightLegTarget, RightLegTargetStartPos + Vector3{_rightCurrentVec.x * DX, 0, _rightCurrentVec.y * DZ});
    // Each hand swings with the other side's leg, mirrored sideways.
    Place(LeftHandTarget,
          LeftHandTargetStartPos + Vector3{-_rightCurrentVec.x * HAND_REACH, 0, _rightCurrentVec.y * HAND_REACH});
    // The sign of x is flipped so the hand also moves outward: a left leg at x = -1 moves the
    // right hand by +0.0625.
    Place(RightHandTarget,
          RightHandTargetStartPos + Vector3{-_leftCurrentVec.x * HAND_REACH, 0, _leftCurrentVec.y * HAND_REACH});
}

}  // namespace Traits
