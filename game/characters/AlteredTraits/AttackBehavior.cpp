/*
 * Lets a character bite a player it meets and sees, then pauses it for a delay. TryAttack emits
 * the attack and starts the ATTACK action set up in Awake, whose start raises two flags and may
 * halt the agent, and whose end undoes both. Those flags also block a further bite meanwhile. A
 * change to the Revive state opens a grace period that RunnerUpdate counts down and TryAttack
 * respects.
 */
#include "game/characters/AlteredTraits/AttackBehavior.h"

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/characters/AlteredTraits/AlteredTrace.h"
#include "game/characters/AlteredTraits/FallBehavior.h"
#include "game/characters/AlteredTraits/IAlteredState.h"
#include "game/characters/AlteredTraits/IMoveBehavior.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/CharactersRegistry.h"

namespace AlteredTraits {

bool AttackBehavior::IsWorkingState(Types::State state) {
    return state == Types::State::Play || state == Types::State::Prologue || state == Types::State::TutorialV3;
}

// With no current game state the answer is false.
bool AttackBehavior::InWorkingState() {
    const Core::GameState* state = Core::GameState::Current();
    return state && IsWorkingState(state->state);
}

void AttackBehavior::Awake() {
    Common::TimerActionArgs args;
    args.id = ATTACK;
    args.time = Attributes::AlteredsStats::ATTACK_DELAY;
    // Whatever is set here has to be undone both in FinalAction and in HandOver, which clears the
    // same flags itself.
    args.StartAction = [this] {
        DelayEnabled = true;
        IsAttackingInner = true;
        if (StopsAgent() && MoveBehavior) MoveBehavior->ToggleAgent(false);
    };
    args.FinalAction = [this] {
        DelayEnabled = false;
        IsAttackingInner = false;
        if (StopsAgent() && MoveBehavior) MoveBehavior->ToggleAgent(true);
    };
    args.Condition = [this] { return StateAllows(); };
    AddTimerAction(std::move(args));
}

// Paired with OnDisable, so state changes are heard only while the component is enabled.
void AttackBehavior::OnEnable() { Core::EventEmitter::OnStateChange.Add(this, &AttackBehavior::HandleStateChange); }

void AttackBehavior::OnDisable() { Core::EventEmitter::OnStateChange.Remove(this, &AttackBehavior::HandleStateChange); }

// Measures to the first registered character only; with no registry, an empty list or a null entry
// it counts as not beside.
bool AttackBehavior::BesideRespawned(Engine::Vector3 position) {
    const Registries::CharactersRegistry* registry = Registries::CharactersRegistry::Current().Get();
    if (!registry || registry->Characters.empty()) return false;
    const Engine::GameObject* character = registry->Characters.front().Get();
    if (!character) return false;
    Engine::Vector3 apart = character->transform().position() - position;
    // Height is ignored: offsets of 3 and 4 on the ground give 5, however far apart the two are
    // vertically.
    apart.y = 0;
    return apart.Magnitude() <= Attributes::AlteredsStats::RANGE;
}

// The death screen asks for the respawn; the character comes back where it fell, among its hunters.
void AttackBehavior::HandleStateChange(Types::State state) {
    if (state != Types::State::Revive) return;
    // Set, not added, so another Revive starts the full grace again.
    _graceLeft = RESPAWN_GRACE;
    const bool beside = BesideRespawned(transform().position());
    // Runs the delay action alone; no attack is emitted from here.
    if (beside) ExecuteAction(ATTACK);
    if (Tracing()) {
        TraceAltered(gameObject(), "respawn_grace",
                     {Engine::Field("seconds", RESPAWN_GRACE), Engine::Field("restarted", beside)});
    }
}

void AttackBehavior::RunnerUpdate(float deltaTime) {
    IAttackBehavior::RunnerUpdate(deltaTime);
    // May end just below zero: 0.05 left and a step of 0.1 leaves -0.05, where it stays until the
    // next Revive.
    if (_graceLeft > 0) _graceLeft -= deltaTime;
}

void AttackBehavior::HandOver() {
    // Read before the flags are cleared, because the agent is switched back on only if a pause was
    // under way.
    const bool paused = DelayEnabled || IsAttackingInner;
    StopAction(ATTACK);
    DelayEnabled = false;
    IsAttackingInner = false;
    if (paused && StopsAgent() && MoveBehavior) MoveBehavior->ToggleAgent(true);
}

void AttackBehavior::TryAttack(Engine::Collider& other) {
    // Either flag still raised means the last bite's delay is running, so continued contact does
    // not bite again.
    if (!StateAllows() || !Enabled() || IsAttackingInner || DelayEnabled || InRespawnGrace()) return;
    if (FallBehavior && FallBehavior->HasFallen) return;
    if (!other.CompareTag("Player") || !SearchBehavior || !SearchBehavior->SeePlayer) return;
    // Every peer's copy meets the players in its own world; the bite is the running copy's to give.
    if (!IAlteredState::RunsHere(gameObject())) return;
    const int targetId = other.gameObject().GetInstanceID();
    const Types::AttackType type = Type();
    const int amount = Amount();
    if (Tracing()) {
        TraceAltered(gameObject(), "altered_attack",
                     {Engine::Field("type", Engine::ToString(type)), Engine::Field("amount", amount),
                      Engine::Field("target", targetId)});
    }
    // Attacker and target travel as instance ids; the delay starts only after a bite has been
    // given.
    Core::EventEmitter::EmitAttack(gameObject().GetInstanceID(), targetId, type, amount);
    ExecuteAction(ATTACK);
}

}  // namespace AlteredTraits
