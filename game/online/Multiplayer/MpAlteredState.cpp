/*
 * Keeps an altered character's animation action, warning and hiding flag as networked properties,
 * and gives the traits access that tolerates a missing state. Reads pass from adapter to state to
 * property, with a fixed fallback at both levels. Writes split two ways: the animation action is
 * dropped without authority, while warning and hiding changes travel on to the peer that has it.
 * The warning flag and its position are separate properties with separate calls, so writing one
 * leaves the other as it was.
 */
#include "game/online/Multiplayer/MpAlteredState.h"

#include "game/online/Multiplayer/MpStateCalls.h"

namespace Multiplayer {

using Types::HumanoidAnimationAction;

MpAlteredState::MpAlteredState() {
    _hAnimationAction = DeclareProperty("HAnimationAction", static_cast<int32_t>(HumanoidAnimationAction::Forward));
    _hasWarningPosition = DeclareProperty("HasWarningPosition", false);
    _warningPosition = DeclareProperty("WarningPosition", Engine::Vector3{});
    _isHiding = DeclareProperty("IsHiding", false);
    // The handlers write the property directly instead of calling the Change methods, so a
    // received call ends here and is not forwarded again.
    _rpcSetHasWarningPosition = DeclareRpc(Writes<bool>([this](bool v) { Set(_hasWarningPosition, v); }));
    _rpcSetWarningPosition =
        DeclareRpc(Writes<Engine::Vector3>([this](Engine::Vector3 v) { Set(_warningPosition, v); }));
    _rpcSetIsHiding = DeclareRpc(Writes<bool>([this](bool v) { Set(_isHiding, v); }));
}

HumanoidAnimationAction MpAlteredState::GetHAnimationAction() const {
    // The spawn test runs before the property is read; the fallback equals the declared initial
    // value, so spawning alone does not change the answer.
    return HasSpawned() ? GetEnum<HumanoidAnimationAction>(_hAnimationAction) : HumanoidAnimationAction::Forward;
}

bool MpAlteredState::GetHasWarningPosition() const { return HasSpawned() && GetBool(_hasWarningPosition); }

Engine::Vector3 MpAlteredState::GetWarningPosition() const {
    return HasSpawned() ? GetVector(_warningPosition) : Engine::Vector3{};
}

bool MpAlteredState::GetIsHiding() const { return HasSpawned() && GetBool(_isHiding); }

bool MpAlteredState::SetHAnimationAction(HumanoidAnimationAction value) {
    // Returns false and writes nothing without authority. No remote call exists for the action, so
    // another peer's write is lost.
    return HasStateAuthority() && SetEnum(_hAnimationAction, value);
}

void MpAlteredState::ChangeHasWarningPosition(bool value) {
    // The first lambda is the local write, the second sends the same value to the authority.
    Forwarded(
        *this, [&] { Set(_hasWarningPosition, value); }, [&] { Rpc(_rpcSetHasWarningPosition, value); });
}

void MpAlteredState::ChangeWarningPosition(Engine::Vector3 value) {
    Forwarded(
        *this, [&] { Set(_warningPosition, value); }, [&] { Rpc(_rpcSetWarningPosition, value); });
}

void MpAlteredState::ChangeIsHiding(bool value) {
    Forwarded(
        *this, [&] { Set(_isHiding, value); }, [&] { Rpc(_rpcSetIsHiding, value); });
}

HumanoidAnimationAction MpAlteredStateBehavior::GetAnimationAction() const {
    return State ? State->GetHAnimationAction() : HumanoidAnimationAction::Forward;
}

void MpAlteredStateBehavior::SetAnimationAction(HumanoidAnimationAction value) {
    // The result is discarded, so a caller that needs to know whether the write can take effect
    // has to ask HasAccess first.
    if (State) State->SetHAnimationAction(value);
}

bool MpAlteredStateBehavior::GetHasWarningPosition() const { return State && State->GetHasWarningPosition(); }

void MpAlteredStateBehavior::SetHasWarningPosition(bool value) {
    if (State) State->ChangeHasWarningPosition(value);
}

Engine::Vector3 MpAlteredStateBehavior::GetWarningPosition() const {
    return State ? State->GetWarningPosition() : Engine::Vector3{};
}

void MpAlteredStateBehavior::SetWarningPosition(Engine::Vector3 value) {
    if (State) State->ChangeWarningPosition(value);
}

bool MpAlteredStateBehavior::GetIsHiding() const { return State && State->GetIsHiding(); }

void MpAlteredStateBehavior::SetIsHiding(bool value) {
    if (State) State->ChangeIsHiding(value);
}

}  // namespace Multiplayer
