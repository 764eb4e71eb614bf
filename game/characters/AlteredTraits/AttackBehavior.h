// The bite: touching a player it sees, in play, it raises a hearts attack of its type and amount, then
// pauses (its agent stopped) for a few seconds of play. The oil theft builds on it.
//
// A respawn is paid for, so it must not be lost to the hunter that stands where the character fell:
// for RESPAWN_GRACE seconds after one no bite, theft or flight hit lands, and a character within sight
// range of the respawned one starts its pause again from the respawn.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/characters/AlteredTraits/IAttackBehavior.h"
#include "game/characters/AlteredTraits/IHandOver.h"
#include "game/core/Types/AttackType.h"
#include "game/core/Types/State.h"

namespace AlteredTraits {

class FallBehavior;
class IMoveBehavior;
class SearchBehavior;

class AttackBehavior : public IAttackBehavior, public IHandOver {
public:
    static constexpr const char* ATTACK = "ATTACK";
    // Seconds after a respawn in which no altered character hits.
    static constexpr float RESPAWN_GRACE = 3;
    // The pause runs down, and a bite lands, only in these states (Play, Prologue, TutorialV3).
    static bool IsWorkingState(Types::State state);
    static bool InWorkingState();

    Types::AttackType AttackType = Types::AttackType::Normal;
    int AttackAmount = 1;
    Engine::Ref<IMoveBehavior> MoveBehavior;
    Engine::Ref<AlteredTraits::SearchBehavior> SearchBehavior;
    Engine::Ref<AlteredTraits::FallBehavior> FallBehavior;
    bool StopAgentOnAttack = true;
    bool DelayEnabled = false;
    bool IsAttackingInner = false;

    bool IsAttacking() const override { return IsAttackingInner; }
    void ToggleAttack(bool value) { _isEnabled = value; }
    // Within the grace after a respawn, when nothing may hit.
    bool InRespawnGrace() const { return _graceLeft > 0; }
    // Whether `position` is close enough to the character that respawns for its hunters to start over.
    static bool BesideRespawned(Engine::Vector3 position);

    void RunnerUpdate(float deltaTime) override;
    // A pause under way ends at once, its agent going again.
    void HandOver() override;

    void OnTriggerEnter(Engine::Collider& other) override { TryAttack(other); }
    void OnTriggerStay(Engine::Collider& other) override { TryAttack(other); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // What the oil theft changes: when it may strike, what it raises and whether it stops the agent.
    virtual bool StateAllows() const { return InWorkingState(); }
    virtual bool Enabled() const { return _isEnabled; }
    virtual Types::AttackType Type() const { return AttackType; }
    virtual int Amount() const { return AttackAmount; }
    virtual bool StopsAgent() const { return StopAgentOnAttack; }

private:
    void TryAttack(Engine::Collider& other);
    void HandleStateChange(Types::State state);

    bool _isEnabled = true;
    float _graceLeft = 0;
};

}  // namespace AlteredTraits
