// The networked state of a player character, with its adapter MpStateBehavior that the character's
// traits hold as their IStateBehavior.
//
// Three values are networked (the body animation, the downed flag, the skin); the rest are local
// fields that only the peer running the character (its state authority) writes through the adapter,
// the other peers keeping their first values. Writes from other peers reach the authority as the two
// remote calls, declared in this order: RpcSetHearts, RpcSetIsDowned. With `--trace net` every peer
// traces each character's fall and rise ("downed").
//
// An altered character is run by one peer, often not the one that plays the character it sees or
// bites. That peer's copy of the character relays what its altered characters do to it, so that the
// player's own game meets them as offline: a sight report (RpcSeenBy / RpcUnseenBy, after the two
// above) reaches the character's seen trait, which ends a machine's work at once; a hit (RpcAttacked)
// is raised on the player's own game, and lands only in the states in which an altered character
// there could have dealt it (no bite while working a machine); a chord's slow (RpcSlowedBy, last) is
// raised there for the debuff controller, which slows only that game's own player. The cold is each
// game's own and is not relayed. A report, a hit or a slow is taken only from the peer that runs the
// altered character it names.
#pragma once

#include "engine/core/Event.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Types/AlteredName.h"
#include "game/core/Types/AttackType.h"
#include "game/core/Types/HumanoidAnimationAction.h"
#include "game/core/Types/State.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Engine {
class Collider;
}

namespace Multiplayer {

class MpState : public NetworkBehaviour {
public:
    MpState();

    // Authored: the volume through which a teammate reaches the downed player; on only while downed.
    Engine::Collider* TriggerCollider = nullptr;

    // Local fields: this peer's view, written by the authority's adapter.
    Types::State State = Types::State::Play;
    float Stamina = 100.0f;
    bool IsRunning = false;
    int IceCounter = 0;
    bool InWater = false;
    int SlowDebuffActive = 0;
    int HorseMilkActive = 0;
    bool CanInteract = false;
    int EyesCount = 0;

    Types::HumanoidAnimationAction GetHAnimationAction() const;
    bool SetHAnimationAction(Types::HumanoidAnimationAction value);
    // The networked downed flag (false until spawned), read directly by the floor flow.
    bool IsDowned() const;
    int GetSkinValue() const;
    bool SetSkinValue(int value);

    int GetLocalHearts() const { return _hearts; }
    void SetLocalHearts(int value) { _hearts = value; }

    // Hearts: on the authority the local field and the run's hearts; elsewhere the local field at once
    // and the call to the authority.
    void ChangeHearts(int hearts);
    // Downed: written by the authority (with the run's flag and OnDownedUpdate), else sent to it.
    void ChangeIsDowned(bool value);

    // The object's local state from the bus, without raising anything (authority only).
    void SetStateSilent(Types::State value);

protected:
    void Spawned() override;
    void Despawned() override;
    void OnDestroy() override;
    void FixedUpdateNetwork(float deltaTime) override;

private:
    void RenderIsDowned();
    void RelaySight(int watcherId, const Core::EventEmitter::TargetsMap& targets, Types::AlteredName altered);
    void RelayAttack(int attackerId, int targetId, Types::AttackType type, int attack);
    void TakeSight(const Arg& argument, Engine::PlayerId caller, bool sees);
    void TakeAttack(const Arg& argument, Engine::PlayerId caller);
    void RelaySlow(int chordId, int targetId);
    void TakeSlow(const Arg& argument, Engine::PlayerId caller);
    // The networked object that a relay names (by reference, or by id), only when `caller` runs it.
    NetworkedObject* RunBy(const Arg& argument, Engine::PlayerId caller) const;
    NetworkedObject* RunBy(Engine::NetworkId id, Engine::PlayerId caller) const;
    // The networked object whose game object has instance id `id` on this peer, or null.
    NetworkedObject* FindByInstance(int id) const;
    void TraceDowned(bool downed);
    void HandleToggleRun();
    void WriteHearts(int value);
    void WriteIsDowned(bool value);
    void StopListening();

    int _hearts = 3;
    bool _listening = false;
    bool _relaying = false;
    bool _tracedDowned = false;
    Property _hAnimationAction;
    Property _isDowned;
    Property _skin;
    RpcIndex _rpcSetHearts;
    RpcIndex _rpcSetIsDowned;
    RpcIndex _rpcSeenBy;
    RpcIndex _rpcUnseenBy;
    RpcIndex _rpcAttacked;
    RpcIndex _rpcSlowedBy;
};

// IStateBehavior over the character's MpState: the traits run for real on the character's authority,
// the other peers show what it shares.
class MpStateBehavior : public Traits::IStateBehavior {
public:
    // Authored: the same character's networked state.
    MpState* State = nullptr;

    bool HasAccess() const override;

    Types::State GetState() const override;
    void SetState(Types::State value) override;
    float GetStamina() const override;
    void SetStamina(float value) override;
    bool GetIsRunning() const override;
    void SetIsRunning(bool value) override;
    int GetHearts() const override;
    void SetHearts(int hearts) override;
    Types::HumanoidAnimationAction GetHumanoidAnimationAction() const override;
    void SetHumanoidAnimationAction(Types::HumanoidAnimationAction action) override;
    int GetIceCount() const override;
    void SetIceCount(int value) override;
    bool GetInWater() const override;
    void SetInWater(bool value) override;
    int GetSlowDebuffActive() const override;
    void SetSlowDebuffActive(int value) override;
    int GetHorseMilkActive() const override;
    void SetHorseMilkActive(int value) override;
    bool GetCanInteract() const override;
    void SetCanInteract(bool value) override;
    int GetEyesCount() const override;
    void SetEyesCount(int value) override;
    bool GetIsDowned() const override;
    void SetIsDowned(bool value) override;
    int GetSkin() const override;
    void SetSkin(int value) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Authority() const { return State && State->HasStateAuthority(); }
    void HandleStateChange(Types::State value);
};

}  // namespace Multiplayer
