/*
 * Holds a player character's state and carries it between the peer that plays it and the peers
 * that show it. On the playing peer, writes reach the networked properties, the run's GameState
 * and local events; elsewhere, hearts and the downed flag are sent to the authority as calls.
 * Spawned subscribes the other peers' copies to sight, attack and slow events, which they relay by
 * network id, and the Take methods check the caller before acting on them. MpStateBehavior offers
 * this state to the rest of the character through one interface.
 */
#include "game/online/Multiplayer/MpState.h"

#include <algorithm>
#include <string>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/net/NetworkRunner.h"
#include "engine/physics/Collider.h"
#include "game/characters/AlteredTraits/AttackBehavior.h"
#include "game/characters/AlteredTraits/NameBehavior.h"
#include "game/characters/AlteredTraits/SlowDebuffAttackBehavior.h"
#include "game/characters/Traits/SeenBehavior.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Multiplayer/MpStateCalls.h"
#include "game/online/Multiplayer/NetworkedObject.h"

namespace Multiplayer {

namespace {

Core::GameState* Game() { return Core::GameState::Current(); }

// A relayed hit in the one int a remote call carries: the attacker's network id above, the amount
// (0 to 63) and the kind below. An attacker whose id does not fit goes as none: the hit still lands,
// without the attacker's effect and scare.
constexpr uint32_t KIND_BITS = 2;
constexpr uint32_t AMOUNT_BITS = 6;
constexpr uint32_t LOW_BITS = KIND_BITS + AMOUNT_BITS;
constexpr uint32_t MAX_AMOUNT = (1u << AMOUNT_BITS) - 1;
constexpr uint32_t MAX_ATTACKER = (1u << (32 - LOW_BITS)) - 1;

struct RelayedHit {
    Engine::NetworkId attacker = Engine::Wire::NO_OBJECT;
    Types::AttackType type = Types::AttackType::Normal;
    int amount = 0;
};

// The amount is clamped, so -5 travels as 0 and 80 as 63. Attacker 5, amount 10 and a kind of
// value 1 pack to 1280 + 40 + 1 = 1321. The kind is not masked, so its value must stay within 0 to
// 3 or it would spill into the amount.
int32_t PackHit(const RelayedHit& hit) {
    const uint32_t attacker = hit.attacker <= MAX_ATTACKER ? hit.attacker : Engine::Wire::NO_OBJECT;
    const uint32_t amount = static_cast<uint32_t>(std::clamp(hit.amount, 0, static_cast<int>(MAX_AMOUNT)));
    return static_cast<int32_t>((attacker << LOW_BITS) | (amount << KIND_BITS) | static_cast<uint32_t>(hit.type));
}

RelayedHit UnpackHit(int32_t packed) {
    // Back to unsigned before shifting, as an id of 8388608 or more makes the packed int negative
    // and a signed shift would drag the sign into the id. 1321 gives back 1321 >> 8 = 5, 330 & 63
    // = 10 and 1321 & 3 = 1.
    const uint32_t bits = static_cast<uint32_t>(packed);
    RelayedHit hit;
    hit.attacker = bits >> LOW_BITS;
    hit.amount = static_cast<int>((bits >> KIND_BITS) & MAX_AMOUNT);
    hit.type = static_cast<Types::AttackType>(bits & ((1u << KIND_BITS) - 1));
    return hit;
}

}  // namespace

MpState::MpState() {
    _hAnimationAction = DeclareProperty("HAnimationAction", static_cast<int32_t>(Types::HumanoidAnimationAction::Idle));
    _isDowned = DeclareProperty("IsDowned", false, [this] { RenderIsDowned(); });
    _skin = DeclareProperty("Skin", int32_t{-1});
    _rpcSetHearts = DeclareRpc(Writes<int32_t>([this](int32_t v) { WriteHearts(v); }));
    _rpcSetIsDowned = DeclareRpc(Writes<bool>([this](bool v) { WriteIsDowned(v); }));
    _rpcSeenBy = DeclareRpc([this](const Arg& a, Engine::PlayerId caller) { TakeSight(a, caller, true); });
    _rpcUnseenBy = DeclareRpc([this](const Arg& a, Engine::PlayerId caller) { TakeSight(a, caller, false); });
    _rpcAttacked = DeclareRpc([this](const Arg& a, Engine::PlayerId caller) { TakeAttack(a, caller); });
    _rpcSlowedBy = DeclareRpc([this](const Arg& a, Engine::PlayerId caller) { TakeSlow(a, caller); });
}

Types::HumanoidAnimationAction MpState::GetHAnimationAction() const {
    return GetEnum<Types::HumanoidAnimationAction>(_hAnimationAction);
}

bool MpState::SetHAnimationAction(Types::HumanoidAnimationAction value) {
    return HasStateAuthority() && SetEnum(_hAnimationAction, value);
}

bool MpState::IsDowned() const { return HasSpawned() && GetBool(_isDowned); }

// Reads 0 before spawning, then -1 until the authority publishes a skin, so a reader that must
// tell a real 0 apart has to check HasSpawned too.
int MpState::GetSkinValue() const { return HasSpawned() ? GetInt(_skin) : 0; }

bool MpState::SetSkinValue(int value) { return HasStateAuthority() && Set(_skin, int32_t{value}); }

// A peer without authority keeps the new value in its own _hearts straight away and asks the
// authority to write it; the run's hearts are set in WriteHearts alone.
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

// Raises no event: MpStateBehavior::HandleStateChange calls it in answer to OnStateChange, and
// raising that again from here would go round without end.
void MpState::SetStateSilent(Types::State value) {
    if (HasStateAuthority()) State = value;
}

void MpState::WriteHearts(int value) {
    _hearts = value;
    Traits::SpStateBehavior::SetRunHearts(value);
}

void MpState::WriteIsDowned(bool value) {
    // A write that Set turns down stops here, so GameState and the downed listeners hear only of
    // values the property took.
    if (!Set(_isDowned, value)) return;
    if (Core::GameState* game = Game()) game->IsDowned = value;
    Core::EventEmitter::EmitDownedUpdate();
}

void MpState::Spawned() {
    // Each flag records that its listeners are added, so a second Spawned does not add them twice
    // and StopListening removes just what was added.
    if (HasStateAuthority() && !_listening) {
        Core::EventEmitter::OnToggleRun.Add(this, &MpState::HandleToggleRun);
        _listening = true;
    }
    // A player character never changes hands: another peer's copy relays for its whole life.
    if (!HasStateAuthority() && !_relaying) {
        Core::EventEmitter::OnEyesUpdate.Add(this, &MpState::RelaySight);
        Core::EventEmitter::OnAttack.Add(this, &MpState::RelayAttack);
        AlteredTraits::SlowDebuffAttackBehavior::OnLanded().Add(this, &MpState::RelaySlow);
        _relaying = true;
    }
}

void MpState::Despawned() { StopListening(); }

void MpState::OnDestroy() {
    StopListening();
    NetworkBehaviour::OnDestroy();
}

// Despawned and OnDestroy both come here; the cleared flags make a second call do nothing. The
// relay listeners go first because the later test returns early on a copy that never listened for
// the run toggle.
void MpState::StopListening() {
    if (_relaying) {
        Core::EventEmitter::OnEyesUpdate.Remove(this, &MpState::RelaySight);
        Core::EventEmitter::OnAttack.Remove(this, &MpState::RelayAttack);
        AlteredTraits::SlowDebuffAttackBehavior::OnLanded().Remove(this, &MpState::RelaySlow);
        _relaying = false;
    }
    if (!_listening) return;
    Core::EventEmitter::OnToggleRun.Remove(this, &MpState::HandleToggleRun);
    _listening = false;
}

// Events name characters by instance id, which is matched here to a networked object whose network
// id can travel; the receiving side turns that back into its own instance id. Null when there is
// no runner or the id belongs to no networked object.
NetworkedObject* MpState::FindByInstance(int id) const {
    const SessionRunner* runner = RunnerOf(*this);
    if (!runner) return nullptr;
    for (NetworkedObject* object : runner->Objects()) {
        if (object && object->gameObject().GetInstanceID() == id) return object;
    }
    return nullptr;
}

// A search ran here, so this peer runs the watcher: every report goes, seen or not, so that the
// player's game follows whichever peer runs the watcher now.
void MpState::RelaySight(int watcherId, const Core::EventEmitter::TargetsMap& targets, Types::AlteredName) {
    if (HasStateAuthority() || !HasSpawned()) return;
    const NetworkedObject* watcher = FindByInstance(watcherId);
    if (!watcher || !watcher->HasStateAuthority()) return;
    // A missing entry counts as not seen: if the map holds only id 7 and this character is 9, the
    // unseen call is sent.
    const auto entry = targets.find(gameObject().GetInstanceID());
    const bool sees = entry != targets.end() && entry->second;
    Rpc(sees ? _rpcSeenBy : _rpcUnseenBy, Engine::Wire::NetworkRef{watcher->Id()});
}

void MpState::RelayAttack(int attackerId, int targetId, Types::AttackType type, int attack) {
    // A relaying copy hears attacks on other targets too, so the target test picks out the
    // character that was hit; on the authority the hit is already local.
    if (HasStateAuthority() || !HasSpawned() || targetId != gameObject().GetInstanceID()) return;
    if (type == Types::AttackType::Freeze) return;
    RelayedHit hit;
    hit.type = type;
    hit.amount = attack;
    // Only a networked altered character's hit is handed on: the player's game checks who runs it.
    const NetworkedObject* attacker = FindByInstance(attackerId);
    if (!attacker) return;
    hit.attacker = attacker->Id();
    Rpc(_rpcAttacked, PackHit(hit));
}

// Like the hit, the chord's slow is handed on wherever it lands; the player's game checks who runs it.
void MpState::RelaySlow(int chordId, int targetId) {
    if (HasStateAuthority() || !HasSpawned() || targetId != gameObject().GetInstanceID()) return;
    const NetworkedObject* chord = FindByInstance(chordId);
    if (!chord) return;
    Rpc(_rpcSlowedBy, Engine::Wire::NetworkRef{chord->Id()});
}

NetworkedObject* MpState::RunBy(const Arg& argument, Engine::PlayerId caller) const {
    const auto* ref = std::get_if<Engine::Wire::NetworkRef>(&argument);
    return ref ? RunBy(ref->id, caller) : nullptr;
}

// The shared gate of the Take methods: the object must be known here and the caller must be its
// state authority. If player 2 names a watcher that player 3 runs, the result is null and the
// report is dropped.
NetworkedObject* MpState::RunBy(Engine::NetworkId id, Engine::PlayerId caller) const {
    const SessionRunner* runner = RunnerOf(*this);
    NetworkedObject* object = runner && id != Engine::Wire::NO_OBJECT ? runner->Find(id) : nullptr;
    if (!object || !object->Object() || object->Object()->StateAuthority() != caller) return nullptr;
    return object;
}

void MpState::TakeSight(const Arg& argument, Engine::PlayerId caller, bool sees) {
    NetworkedObject* watcher = RunBy(argument, caller);
    if (!watcher) return;
    const auto* name = watcher->GetComponent<AlteredTraits::NameBehavior>();
    auto* seen = GetComponent<Traits::SeenBehavior>();
    if (!name || !seen) return;
    // The watcher is reported under this peer's own instance id, the one that local code can
    // match.
    seen->Report(watcher->gameObject().GetInstanceID(), sees, name->SelfName);
}

void MpState::TakeAttack(const Arg& argument, Engine::PlayerId caller) {
    const auto* packed = std::get_if<int32_t>(&argument);
    if (!packed || !RunnerOf(*this)) return;
    const RelayedHit hit = UnpackHit(*packed);
    // The two packed bits can hold any of four values, so kinds that are not relayed are turned
    // away before anything uses them.
    if (hit.type != Types::AttackType::Normal && hit.type != Types::AttackType::Oil) return;
    // A hit is taken only from the peer that runs the altered character it names: one naming none, or
    // one this game does not know, could come from any peer.
    NetworkedObject* attacker = RunBy(hit.attacker, caller);
    if (!attacker) {
        Engine::Log::Info("MpState: a hit from player " + std::to_string(caller) +
                          ", who does not run its attacker, was refused");
        return;
    }
    const int attackerId = attacker->gameObject().GetInstanceID();
    // The bite's and the theft's own tests of the game state, made by the game the player plays.
    const bool allowed = hit.type == Types::AttackType::Oil ? State == Types::State::Play
                                                            : AlteredTraits::AttackBehavior::IsWorkingState(State);
    if (!allowed) return;
    // Raised with this peer's instance ids, so listeners take it like a local hit. It is not
    // relayed again: the authority's copy does not relay, and the copies of other characters fail
    // the target test.
    Core::EventEmitter::EmitAttack(attackerId, gameObject().GetInstanceID(), hit.type, hit.amount);
}

// The slow of a chord played by an altered character that another game runs, met here as offline:
// the debuff controller slows this game's own player.
void MpState::TakeSlow(const Arg& argument, Engine::PlayerId caller) {
    if (!RunBy(argument, caller)) {
        Engine::Log::Info("MpState: a slow from player " + std::to_string(caller) +
                          ", who does not run its chord, was refused");
        return;
    }
    Core::EventEmitter::EmitDebuff(Types::Debuff::Slow, gameObject().GetInstanceID());
}

void MpState::HandleToggleRun() { IsRunning = !IsRunning; }

void MpState::FixedUpdateNetwork(float) {
    if (!HasStateAuthority()) return;
    // GameState is one per game while each player's character has its own MpState, so only the
    // character played here may write its stamina there.
    if (Core::GameState* game = Game()) game->Stamina = Stamina;
}

void MpState::RenderIsDowned() {
    const bool downed = GetBool(_isDowned);
    // The tag changes before the collider does, so MpReviveBehavior's trigger handlers, which read
    // the tag, find the new one if the collider's switch raises an enter or exit. The two names
    // must match DOWNED_TAG and STANDING_TAG there.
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

// With State unset the getters describe a healthy, idle character: Play, full stamina and hearts,
// no debuffs, not downed.
Types::State MpStateBehavior::GetState() const { return State ? State->State : Types::State::Play; }

// Authority() has to be false when State is unset, because State is dereferenced right after it,
// here and in the setters below. The event comes back through HandleStateChange, which just stores
// the same value again.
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

// There is no authority test because ChangeHearts forwards the value to the authority, so a peer
// that only shows the character can call this. SetIsDowned works the same way.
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
    // GameState mirrors the played character alone; the authority test above keeps teammates'
    // copies from overwriting it. SetEyesCount follows the same rule.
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
    // MpReviveBehavior's trigger handlers run on teammates' copies as well; this test keeps those
    // from raising the reach event for this player.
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

// Takes effect on the authority only, as SetSkinValue tests for it and its result is dropped here.
void MpStateBehavior::SetSkin(int value) {
    if (State) State->SetSkinValue(value);
}

}  // namespace Multiplayer
