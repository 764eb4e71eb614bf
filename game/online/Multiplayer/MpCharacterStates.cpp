/*
 * Declares one small set of networked properties per character and turns changes of four of them
 * into bus events. The events carry only an instance id, so a listener that needs the new value
 * reads it back from the state. The ball's action has no callback and is simply read when wanted.
 */
#include "game/online/Multiplayer/MpCharacterStates.h"

#include "engine/core/GameObject.h"
#include "game/core/Core/EventEmitter.h"

namespace Multiplayer {

using Core::EventEmitter;

MpBallState::MpBallState() {
    _animationAction = DeclareProperty("AnimationAction", static_cast<int32_t>(Types::BallAnimationAction::Idle));
}

Types::BallAnimationAction MpBallState::GetAnimationAction() const {
    return GetEnum<Types::BallAnimationAction>(_animationAction);
}

bool MpBallState::SetAnimationAction(Types::BallAnimationAction value) {
    return HasStateAuthority() && SetEnum(_animationAction, value);
}

MpChordyState::MpChordyState() {
    _isPlaying = DeclareProperty("IsPlaying", false, [this] { RenderIsPlaying(); });
}

void MpChordyState::RenderIsPlaying() {
    // Without this test the peer running the character would raise the event twice for one change.
    if (!HasStateAuthority()) EventEmitter::EmitChordyPlaying(gameObject().GetInstanceID());
}

MpRazzyState::MpRazzyState() {
    _isHiding = DeclareProperty("IsHiding", false, [this] { RenderIsHiding(); });
}

void MpRazzyState::RenderIsHiding() {
    if (!HasStateAuthority()) EventEmitter::EmitRazzyHiding(gameObject().GetInstanceID());
}

MpSamState::MpSamState() {
    _hearts = DeclareProperty("Hearts", int32_t{0}, [this] { RenderHearts(); });
}

void MpSamState::RenderHearts() {
    if (!HasStateAuthority()) EventEmitter::EmitSamHeartsUpdate(gameObject().GetInstanceID());
}

MpSsanikState::MpSsanikState() {
    _left = DeclareProperty("IsLeftLegMoving", false, [this] { RenderLeftLegMoving(); });
    _right = DeclareProperty("IsRightLegMoving", false, [this] { RenderRightLegMoving(); });
}

// There is no authority test here, so the running peer also hears of its own leg changes through
// this callback, for a start and a stop alike.
void MpSsanikState::RenderLeftLegMoving() { EventEmitter::EmitSsanikLeftLegMoving(gameObject().GetInstanceID()); }

void MpSsanikState::RenderRightLegMoving() { EventEmitter::EmitSsanikRightLegMoving(gameObject().GetInstanceID()); }

}  // namespace Multiplayer
