// The bite: touching a player it sees, in play, it raises a hearts attack of its type and amount, then
// pauses (its agent stopped) for a few seconds of play. The oil theft builds on it.
#pragma once

#include "engine/core/Object.h"
#include "game/characters/AlteredTraits/IAttackBehavior.h"
#include "game/core/Types/AttackType.h"
#include "game/core/Types/State.h"

namespace AlteredTraits {

class FallBehavior;
class IMoveBehavior;
class SearchBehavior;

class AttackBehavior : public IAttackBehavior {
public:
    static constexpr const char* ATTACK = "ATTACK";
    // The pause runs down only in these states.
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

    void OnTriggerEnter(Engine::Collider& other) override { TryAttack(other); }
    void OnTriggerStay(Engine::Collider& other) override { TryAttack(other); }

protected:
    void Awake() override;

    // What the oil theft changes: when it may strike, what it raises and whether it stops the agent.
    virtual bool StateAllows() const { return InWorkingState(); }
    virtual bool Enabled() const { return _isEnabled; }
    virtual Types::AttackType Type() const { return AttackType; }
    virtual int Amount() const { return AttackAmount; }
    virtual bool StopsAgent() const { return StopAgentOnAttack; }

private:
    void TryAttack(Engine::Collider& other);

    bool _isEnabled = true;
};

}  // namespace AlteredTraits
