/*
 * Drives a chord attack as a chain of timed actions on two rig constraints and a hand target.
 * FixedUpdate checks sight, cooldown and distance, then starts the chain; each action's end step
 * launches the next, and the strum's end emits the slow. The whole chain lasts 0.25 + 0.5 + 0.25 =
 * 1 second.
 */
#include "game/characters/AlteredTraits/SlowDebuffAttackBehavior.h"

#include "engine/animation/RigConstraint.h"
#include "engine/audio/AudioSource.h"
#include "game/characters/AlteredTraits/AlteredTrace.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Core/EventEmitter.h"

namespace AlteredTraits {

using Attributes::AlteredsStats;
using Engine::Mathf::Clamp01;

void SlowDebuffAttackBehavior::SetWeights(float weight) {
    if (LeftConstraint) LeftConstraint->SetWeight(weight);
    if (RightConstraint) RightConstraint->SetWeight(weight);
}

void SlowDebuffAttackBehavior::Awake() {
    AddTimerAction(
        RESTORE, nullptr, [this] { IsDelayed = false; }, AlteredsStats::CHORDY_DELAY, false,
        [this] { IsDelayed = true; });
    // The chord is three steps, each starting the next as it ends: lift, strum, lower.
    AddTimerAction(
        START_CHORD, [this](float t) { SetWeights(Clamp01(t)); },
        [this] {
            // Pins the weight at exactly full, whatever fraction the last update step reached.
            SetWeights(1);
            ExecuteAction(PLAY_CHORD);
            if (AudioSource) AudioSource->Play();
        },
        START_CHORD_TIME);
    AddTimerAction(
        PLAY_CHORD,
        [this](float t) {
            if (!RightTarget) return;
            RightTarget->transform().SetLocalPosition(Engine::Vector3::Lerp(PlayFromPos, PlayToPos, t));
            RightTarget->transform().SetLocalRotation(Engine::Quaternion::Slerp(PlayFromRot, PlayToRot, t));
        },
        [this] {
            if (RightTarget) {
                RightTarget->transform().SetLocalPosition(PlayToPos);
                RightTarget->transform().SetLocalRotation(PlayToRot);
            }
            // The target is read as the strum ends, about 0.75 seconds after the start. Sight and
            // distance are not checked again, so a player who slipped away meanwhile is still
            // named; without a search the id is 0.
            const int target = SearchBehavior ? SearchBehavior->PlayerId : 0;
            if (Tracing()) {
                TraceAltered(
                    gameObject(), "altered_attack",
                    {Engine::Field("type", "Slow"), Engine::Field("amount", 1), Engine::Field("target", target)});
            }
            Core::EventEmitter::EmitDebuff(Types::Debuff::Slow, target);
            if (OnLanded().HasListeners()) OnLanded().Raise(gameObject().GetInstanceID(), target);
            ExecuteAction(END_CHORD);
        },
        PLAY_CHORD_TIME);
    // The lift in reverse: the weight falls from 1 to 0, handing the arms back to their animation.
    AddTimerAction(
        END_CHORD, [this](float t) { SetWeights(1 - Clamp01(t)); }, [this] { SetWeights(0); }, FINISH_CHORD_TIME);
}

void SlowDebuffAttackBehavior::FixedUpdate() {
    TimerBehaviour::FixedUpdate();
    if (!SearchBehavior || !SearchBehavior->SeePlayer || IsDelayed) return;
    if (SearchBehavior->Distance > AlteredsStats::CHORDY_RANGE) return;
    // The cooldown starts together with the lift, so the chord's own length counts toward it.
    ExecuteAction(RESTORE);
    if (RightTarget) {
        // The hand target returns to the strum's start before the weights rise, since the last
        // chord left it at the end pose.
        RightTarget->transform().SetLocalPosition(PlayFromPos);
        RightTarget->transform().SetLocalRotation(PlayFromRot);
    }
    ExecuteAction(START_CHORD);
}

}  // namespace AlteredTraits
