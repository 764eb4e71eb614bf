/*
 * Fells the character when an attack names its object id, then ignores further attacks while a
 * timer action holds _isFallTimeout. Awake registers that action, OnEnable and OnDisable tie
 * HandleAttack to the attack event, and HandleAttack starts the action under the id that Awake
 * gave it.
 */
#include "game/characters/Traits/RoroAttackedBehavior.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/characters/Traits/CharacterTrace.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/EventEmitter.h"

namespace Traits {

namespace {

const std::string& TimeoutId() {
    static const std::string id(Engine::ToString(RoroAttackedBehavior::Actions::FALL_TIMEOUT));
    return id;
}

}  // namespace

void RoroAttackedBehavior::Awake() {
    Common::TimerActionArgs args;
    args.id = TimeoutId();
    // Counted from the hit, so the window must span the fall as well as the grace after it.
    args.time = Attributes::CharactersAttributes::FALL_TIME + TIMEOUT_D;
    args.StartAction = [this] { _isFallTimeout = true; };
    args.FinalAction = [this] { _isFallTimeout = false; };
    AddTimerAction(std::move(args));
}

void RoroAttackedBehavior::OnEnable() { Core::EventEmitter::OnAttack.Add(this, &RoroAttackedBehavior::HandleAttack); }

void RoroAttackedBehavior::OnDisable() {
    Core::EventEmitter::OnAttack.Remove(this, &RoroAttackedBehavior::HandleAttack);
}

// The kind and strength of the attack do not matter: every hit is the same fall.
void RoroAttackedBehavior::HandleAttack(int attackerId, int targetId, Types::AttackType, int) {
    // The event carries a target id, so attacks on other characters have to be dropped here.
    if (targetId != gameObject().GetInstanceID() || _isFallTimeout) return;
    Trace(gameObject(), "fall", {Engine::Field("cause", "hit"), Engine::Field("attacker", attackerId)});
    if (FallBehavior) FallBehavior->Fall();
    ExecuteAction(TimeoutId());
}

}  // namespace Traits
