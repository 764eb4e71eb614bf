/*
 * Runs the swoop as one timed action: RunnerUpdate counts the waits down and starts it, TakeOff
 * sets the ground traits aside and fixes both ends of the path, Glide places the character along
 * it and Land puts it back. EndFlight restores the traits for a landing and for a hand-over alike.
 * A touch during the flight goes through OnTriggerEnter, which raises at most one hit per
 * take-off.
 */
#include "game/characters/AlteredTraits/FlyBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/AlteredTraits/AlteredSound.h"
#include "game/characters/AlteredTraits/AlteredTrace.h"
#include "game/characters/AlteredTraits/AnimateHumanoidBehavior.h"
#include "game/characters/AlteredTraits/AttackBehavior.h"
#include "game/characters/AlteredTraits/FallBehavior.h"
#include "game/characters/AlteredTraits/IAlteredState.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace AlteredTraits {

using Engine::Vector3;

void FlyBehavior::Awake() {
    AddTimerAction(
        FLY, [this](float t) { Glide(t); }, [this] { Land(); }, FullFlyTime, false, [this] { TakeOff(); });
}

void FlyBehavior::OnEnable() { Core::EventEmitter::OnStateChange.Add(this, &FlyBehavior::HandleStateChange); }

void FlyBehavior::OnDisable() { Core::EventEmitter::OnStateChange.Remove(this, &FlyBehavior::HandleStateChange); }

// Beside a character that respawns the wait for the next flight starts over, as the bite's pause does;
// a wait that ran out during the death screen would otherwise send it swooping at once.
void FlyBehavior::HandleStateChange(Types::State state) {
    if (state == Types::State::Revive && AttackBehavior::BesideRespawned(transform().position())) {
        FlyDelay = FullFlyDelay;
    }
}

void FlyBehavior::RunnerUpdate(float deltaTime) {
    // The timers advance before the IsEnabled check, so a flight under way still lands after the
    // trait is switched off.
    RunnerTimerBehaviour::RunnerUpdate(deltaTime);
    if (!IsEnabled) return;
    if (FlyDelay > 0) FlyDelay -= deltaTime;
    if (FlyTime > 0) FlyTime -= deltaTime;
    if (FlyDelay > 0 || FlyTime > 0) return;
    if ((FallBehavior && FallBehavior->HasFallen) || !SearchBehavior) return;
    if (SearchBehavior->Distance > FlyDistance) return;
    // Both count from the start: the flight's own length only sets the timer.
    FlyTime = FullFlyDelay;
    FlyDelay = FullFlyDelay;
    ExecuteAction(FLY);
}

void FlyBehavior::TakeOff() {
    // The agent and the physics body would both move the character against the positions Glide
    // sets, so they give way until the flight ends.
    if (Agent) Agent->SetEnabled(false);
    if (Rigidbody) Rigidbody->SetIsKinematic(true);
    if (AttackBehavior) AttackBehavior->ToggleAttack(false);
    if (FallBehavior) FallBehavior->Toggle(false);
    _startPos = transform().position();
    // Past the player along the line from here to the last flight's target (kept as it has always flown).
    const Vector3 previous = _targetPos;
    // With the start at (0, 0, 0), the last target at (4, 0, 0) and the player seen at (0, 0, 2),
    // the new target is (0.25, 0.25, 2). If the start equals the last target there is no direction
    // to normalize and the overshoot is zero.
    const Vector3 toPrevious = previous - _startPos;
    const Vector3 overshoot = toPrevious.SqrMagnitude() > 0 ? toPrevious.Normalized() * OVERSHOOT : Vector3::Zero();
    const Vector3 seen = SearchBehavior ? SearchBehavior->PrevTargetPos : _startPos;
    _targetPos = seen + Vector3(0, LIFT, 0) + overshoot;
    _prevY = 0;
    if (AnimateHumanoidBehavior) AnimateHumanoidBehavior->SetCustomAction(Types::HumanoidAnimationAction::Fly);
    // Each take-off allows one new strike.
    _hasAttack = false;
    if (SoundBehavior) SoundBehavior->SetEnabled(false);
    _flying = true;
    if (Tracing()) {
        TraceAltered(
            gameObject(), "altered_flight",
            {Engine::Field("flying", true), Engine::Field("x", _targetPos.x), Engine::Field("z", _targetPos.z)});
    }
}

void FlyBehavior::Glide(float t) {
    // Without a curve the progress itself is the way out, so the character glides to the target
    // and Land alone brings it back.
    const float c = Curve.length() > 0 ? Curve.Evaluate(t) : t;
    transform().SetPosition(Vector3::Lerp(_startPos, _targetPos, c));
    Vector3 facing = _targetPos - _startPos;
    facing.y = 0;
    // A falling value means the way back: after 0.6 a value of 0.4 turns the character towards its
    // start. Height is left out of the facing so that the body stays level.
    if (c < _prevY) facing = facing * -1.0f;
    if (facing.SqrMagnitude() > 0) transform().SetRotation(Engine::Quaternion::LookRotation(facing));
    _prevY = c;
}

void FlyBehavior::Land() {
    // Wherever the curve ends, the flight ends where it began.
    transform().SetPosition(_startPos);
    // The agent comes back only after the position is restored, so it resumes from the spot where
    // it was switched off.
    if (Agent) Agent->SetEnabled(true);
    EndFlight();
}

void FlyBehavior::EndFlight() {
    if (Rigidbody) Rigidbody->SetIsKinematic(false);
    if (AttackBehavior) AttackBehavior->ToggleAttack(true);
    if (FallBehavior) FallBehavior->Toggle(true);
    if (AnimateHumanoidBehavior) AnimateHumanoidBehavior->ResetCustomAction();
    if (SoundBehavior) SoundBehavior->SetEnabled(true);
    _flying = false;
    if (Tracing()) TraceAltered(gameObject(), "altered_flight", {Engine::Field("flying", false)});
}

// Clearing FlyTime closes the strike window even when no flight is under way. EndFlight is called
// here instead of Land, which would carry the character back to its start and enable the agent.
void FlyBehavior::HandOver() {
    FlyTime = 0;
    if (!_flying) return;
    StopAction(FLY);
    EndFlight();
}

void FlyBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player") || FlyTime <= 0 || _hasAttack) return;
    // The bite's trait keeps the grace time for both attacks; its own switch, off during the
    // flight, plays no part in this check.
    if (AttackBehavior && AttackBehavior->InRespawnGrace()) return;
    const Core::GameState* state = Core::GameState::Current();
    if (!state || state->state != Types::State::Play || !SearchBehavior || !SearchBehavior->SeePlayer) return;
    if (!IAlteredState::RunsHere(gameObject())) return;
    // Marked only after the checks have passed, so a touch that was refused does not use up the
    // flight's strike.
    _hasAttack = true;
    const int targetId = other.gameObject().GetInstanceID();
    if (Tracing()) {
        TraceAltered(gameObject(), "altered_attack",
                     {Engine::Field("type", "Normal"), Engine::Field("amount", 1), Engine::Field("target", targetId)});
    }
    Core::EventEmitter::EmitAttack(gameObject().GetInstanceID(), targetId, Types::AttackType::Normal, 1);
}

}  // namespace AlteredTraits
