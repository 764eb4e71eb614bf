#include "game/online/Multiplayer/MpState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/net/NetworkRunner.h"
#include "engine/physics/Collider.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Multiplayer/MpStateCalls.h"

namespace Multiplayer {

namespace {

Core::GameState* Game() { return Core::GameState::Current(); }

}  // namespace

MpState::MpState() {
    _hAnimationAction = DeclareProperty("HAnimationAction", static_cast<int32_t>(Types::HumanoidAnimationAction::Idle));
    _isDowned = DeclareProperty("IsDowned", false, [this] { RenderIsDowned(); });
    _skin = DeclareProperty("Skin", int32_t{-1});
    _rpcSetHearts = DeclareRpc(Writes<int32_t>([this](int32_t v) { WriteHearts(v); }));
    _rpcSetIsDowned = DeclareRpc(Writes<bool>([this](bool v) { WriteIsDowned(v); }));
}

Types::HumanoidAnimationAction MpState::GetHAnimationAction() const {
    return GetEnum<Types::HumanoidAnimationAction>(_hAnimationAction);
}

bool MpState::SetHAnimationAction(Types::HumanoidAnimationAction value) {
    return HasStateAuthority() && SetEnum(_hAnimationAction, value);
}

bool MpState::IsDowned() const { return HasSpawned() && GetBool(_isDowned); }

int MpState::GetSkinValue() const { return HasSpawned() ? GetInt(_skin) : 0; }

bool MpState::SetSkinValue(int value) { return HasStateAuthority() && Set(_skin, int32_t{value}); }

void MpState::ChangeHearts(int hearts) {
    if (HasStateAuthority()) {
        WriteHearts(hearts);
        return;
    }
    _hearts = hearts;
    Rpc(_rpcSetHearts, int32_t{hearts});
}

void MpState::ChangeIsDowned(bool value) {
    Forwarded(
        *this, [&] { WriteIsDowned(value); }, [&] { Rpc(_rpcSetIsDowned, value); });
}

void MpState::SetStateSilent(Types::State value) {
    if (HasStateAuthority()) State = value;
}

void MpState::WriteHearts(int value) {
    _hearts = value;
    Traits::SpStateBehavior::SetRunHearts(value);
}

void MpState::WriteIsDowned(bool value) {
    if (!Set(_isDowned, value)) return;
    if (Core::GameState* game = Game()) game->IsDowned = value;
    Core::EventEmitter::EmitDownedUpdate();
}

void MpState::Spawned() {
    if (HasStateAuthority() && !_listening) {
        Core::EventEmitter::OnToggleRun.Add(this, &MpState::HandleToggleRun);
        _listening = true;
    }
}

void MpState::Despawned() { StopListening(); }

void MpState::OnDestroy() {
    StopListening();
    NetworkBehaviour::OnDestroy();
}

void MpState::StopListening() {
    if (!_listening) return;
    Core::EventEmitter::OnToggleRun.Remove(this, &MpState::HandleToggleRun);
    _listening = false;
}

void MpState::HandleToggleRun() { IsRunning = !IsRunning; }

void MpState::FixedUpdateNetwork(float) {
    if (!HasStateAuthority()) return;
    if (Core::GameState* game = Game()) game->Stamina = Stamina;
}

void MpState::RenderIsDowned() {
    const bool downed = GetBool(_isDowned);
    gameObject().SetTag(downed ? "PlayerDowned" : "Player");
    if (TriggerCollider) TriggerCollider->SetEnabled(downed);
    TraceDowned(downed);
}

// `--trace net`: each character's fall and rise as this peer sees it, as it comes (the last fall of
// a session is followed at once by the leaving); with the hearts where they are known, on the
// character's own peer.
void MpState::TraceDowned(bool downed) {
    if (downed == _tracedDowned) return;
    _tracedDowned = downed;
    if (!Engine::Trace::Enabled(Engine::NetworkRunner::TRACE)) return;
    std::vector<Engine::TraceField> fields = {Engine::Field("player", StateAuthority()),
                                              Engine::Field("downed", downed)};
    if (HasStateAuthority()) fields.push_back(Engine::Field("hearts", _hearts));
    Engine::Trace::Emit(Engine::NetworkRunner::TRACE, "downed", std::move(fields));
}

// --- MpStateBehavior ---

void MpStateBehavior::OnEnable() { Core::EventEmitter::OnStateChange.Add(this, &MpStateBehavior::HandleStateChange); }

void MpStateBehavior::OnDisable() {
    Core::EventEmitter::OnStateChange.Remove(this, &MpStateBehavior::HandleStateChange);
}

void MpStateBehavior::HandleStateChange(Types::State value) {
    if (State) State->SetStateSilent(value);
}

bool MpStateBehavior::HasAccess() const { return Authority(); }

Types::State MpStateBehavior::GetState() const { return State ? State->State : Types::State::Play; }

void MpStateBehavior::SetState(Types::State value) {
    if (!Authority()) return;
    State->State = value;
    Core::EventEmitter::EmitStateChange(value);
}

float MpStateBehavior::GetStamina() const { return State ? State->Stamina : Core::GameState::MAX_STAMINA; }

void MpStateBehavior::SetStamina(float value) {
    if (Authority()) State->Stamina = value;
}

bool MpStateBehavior::GetIsRunning() const { return State && State->IsRunning; }

void MpStateBehavior::SetIsRunning(bool value) {
    if (Authority()) State->IsRunning = value;
}

int MpStateBehavior::GetHearts() const { return State ? State->GetLocalHearts() : Core::GameState::MAX_HEARTS; }

void MpStateBehavior::SetHearts(int hearts) {
    if (State) State->ChangeHearts(hearts);
}

Types::HumanoidAnimationAction MpStateBehavior::GetHumanoidAnimationAction() const {
    return State ? State->GetHAnimationAction() : Types::HumanoidAnimationAction::Idle;
}

void MpStateBehavior::SetHumanoidAnimationAction(Types::HumanoidAnimationAction action) {
    if (State) State->SetHAnimationAction(action);
}

int MpStateBehavior::GetIceCount() const { return State ? State->IceCounter : 0; }

void MpStateBehavior::SetIceCount(int value) {
    if (Authority()) State->IceCounter = value;
}

bool MpStateBehavior::GetInWater() const { return State && State->InWater; }

void MpStateBehavior::SetInWater(bool value) {
    if (!Authority()) return;
    State->InWater = value;
    if (Core::GameState* game = Game()) game->PlayerInWater = value;
}

int MpStateBehavior::GetSlowDebuffActive() const { return State ? State->SlowDebuffActive : 0; }

void MpStateBehavior::SetSlowDebuffActive(int value) {
    if (Authority()) State->SlowDebuffActive = value;
}

int MpStateBehavior::GetHorseMilkActive() const { return State ? State->HorseMilkActive : 0; }

void MpStateBehavior::SetHorseMilkActive(int value) {
    if (Authority()) State->HorseMilkActive = value;
}

bool MpStateBehavior::GetCanInteract() const { return State && State->CanInteract; }

void MpStateBehavior::SetCanInteract(bool value) {
    if (!Authority()) return;
    State->CanInteract = value;
    Core::EventEmitter::EmitReach(value);
}

int MpStateBehavior::GetEyesCount() const { return State ? State->EyesCount : 0; }

void MpStateBehavior::SetEyesCount(int value) {
    if (!Authority()) return;
    State->EyesCount = value;
    if (Core::GameState* game = Game()) game->EyeCount = value;
}

bool MpStateBehavior::GetIsDowned() const { return State && State->IsDowned(); }

void MpStateBehavior::SetIsDowned(bool value) {
    if (State) State->ChangeIsDowned(value);
}

int MpStateBehavior::GetSkin() const { return State ? State->GetSkinValue() : 0; }

void MpStateBehavior::SetSkin(int value) {
    if (State) State->SetSkinValue(value);
}

}  // namespace Multiplayer
