/*
 * Listens for attacks while enabled and turns those aimed at this character into stolen oil, lost
 * hearts, effects and sounds. HandleAttack filters by target, downed state and access, then raises
 * the hit effect and branches by type. An oil attack ends once the oil is paid and a freeze ends
 * after its one heart; other cases go on to the common heart loss. Hearts are kept in
 * StateBehavior and oil in the current GameState, so no totals are held here.
 */
#include "game/characters/Traits/AttackedBehavior.h"

#include "engine/core/GameObject.h"
#include "game/characters/Traits/CharacterTrace.h"
#include "game/core/Attributes/MachineStats.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/progression/Cards/CardsModifiers.h"

namespace Traits {

using Core::EventEmitter;

namespace {

// Null when the registry is gone or no live entry has this id; RaiseHitEffect then draws nothing.
Engine::GameObject* FindAltered(int id) {
    Engine::Ref<Registries::AlteredRegistry>& registry = Registries::AlteredRegistry::Current();
    if (!registry.IsAlive()) return nullptr;
    for (const auto& altered : registry->MainList) {
        if (altered.IsAlive() && altered->GetInstanceID() == id) return altered.Get();
    }
    return nullptr;
}

}  // namespace

void AttackedBehavior::OnEnable() { EventEmitter::OnAttack.Add(this, &AttackedBehavior::HandleAttack); }

void AttackedBehavior::OnDisable() { EventEmitter::OnAttack.Remove(this, &AttackedBehavior::HandleAttack); }

void AttackedBehavior::RaiseHitEffect(int attackerId) {
    Engine::GameObject* camera = Registries::CameraRegistry::First();
    Engine::GameObject* attacker = FindAltered(attackerId);
    if (!camera || !attacker) return;  // the cold comes from no one
    const Engine::Vector3 position = transform().position();
    Engine::Vector3 toCamera = camera->transform().position() - position;
    const float length = toCamera.Magnitude();
    toCamera = length > 0.00001f ? toCamera * (1.0f / length) : Engine::Vector3::Zero();
    // Halfway to the attacker, half a unit up and a quarter unit towards the camera. With the
    // character at the origin, the attacker at (2, 0, 0) and the camera at (0, 0, -4), the effect
    // appears at (1, 0.5, -0.25).
    const Engine::Vector3 at = position + Engine::Vector3::Up() * 0.5f +
                               (attacker->transform().position() - position) * 0.5f + toCamera * 0.25f;
    EventEmitter::EmitEffect(Types::Effect::Attack, at, Engine::Vector2(1.0f, 1.0f));
}

// StateBehavior must be set: it is used without a test, which HandleAttack has made beforehand.
void AttackedBehavior::KnockOut() {
    if (DownedEnabled) {
        StateBehavior->SetIsDowned(true);
    } else {
        gameObject().SetActive(false);
    }
}

void AttackedBehavior::HandleAttack(int attackerId, int targetId, Types::AttackType type, int attack) {
    if (targetId != gameObject().GetInstanceID() || !StateBehavior || StateBehavior->GetIsDowned()) return;
    // A hit is the business of the game that plays the character: online, another peer's copy leaves
    // it to the networked state, which hands it to that game (its hearts, its state, its screen).
    if (!StateBehavior->HasAccess()) return;
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    // Traced before anything is taken, so the hearts logged are those from before the hit.
    Trace(gameObject(), "attacked",
          {Engine::Field("attacker", attackerId), Engine::Field("type", Engine::ToString(type)),
           Engine::Field("attack", attack), Engine::Field("hearts", StateBehavior->GetHearts())});
    RaiseHitEffect(attackerId);

    if (type == Types::AttackType::Oil) {
        const int stolen = Attributes::MachineStats::GetMachineOil(game->RoomIndex);
        // Oil is taken in full or not at all: with 10 to steal and 7 held, the attack falls
        // through and costs hearts instead.
        if (game->UnsafeOil >= stolen) {
            EventEmitter::EmitAttackEffect();
            game->TakeOil(stolen);  // raises OnOilChange
            EventEmitter::EmitOilAttack();
            return;
        }
    }

    if (type == Types::AttackType::Freeze) {
        // The cold takes exactly one heart, whatever the cards.
        // The character state raises OnHeartsUpdate as it writes.
        StateBehavior->SetHearts(StateBehavior->GetHearts() - 1);
        if (StateBehavior->GetHearts() <= 0) {
            EventEmitter::EmitAttackSound();
            if (DownedEnabled) {
                StateBehavior->SetIsDowned(true);
            } else {
                gameObject().SetActive(false);
                // The cold has no attacker to ask for the death state, so it is raised here,
                // unlike in the common path below.
                EventEmitter::EmitStateChange(Types::State::Death);
            }
        } else {
            EventEmitter::EmitAttackEffect();
            EventEmitter::EmitAttackSound();
        }
        return;
    }

    const int plus = Cards::CardsModifiers::GetCardsCount(game->StackCards, Types::Cards::AlteredAttackPlus);
    // With 3 hearts, an attack of 1 and one AlteredAttackPlus card, 1 heart is left. A strong
    // attack can push the count below zero, which the test for more than 0 below also covers.
    StateBehavior->SetHearts(StateBehavior->GetHearts() - attack - plus);
    if (Seen) Seen->MarkAttacked();
    if (StateBehavior->GetHearts() > 0) {
        EventEmitter::EmitAttackEffect();
        EventEmitter::EmitAttackSound();
        return;
    }
    EventEmitter::EmitAttackSound();
    // The attacker plays its scare and asks for the death state itself.
    EventEmitter::EmitScare(attackerId);
    KnockOut();
}

}  // namespace Traits
