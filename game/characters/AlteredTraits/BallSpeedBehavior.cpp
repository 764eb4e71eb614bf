/*
 * Drives the ball's pace through Move, Windup and Leap. Each fixed step Next weighs the attack
 * pause, the sight of a player and two flags, and entering Windup or Leap starts its timer. The
 * timers' callbacks raise and clear those flags, and GetSpeedModifier reads the flags, not the
 * state.
 */
#include "game/characters/AlteredTraits/BallSpeedBehavior.h"

#include "game/characters/AlteredTraits/AlteredTrace.h"
#include "game/characters/AlteredTraits/IAttackBehavior.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"

namespace AlteredTraits {

void BallSpeedBehavior::Awake() {
    AddTimerAction(
        WINDUP, nullptr, [this] { IsWindup = false; }, WindUpTime, false, [this] { IsWindup = true; });
    AddTimerAction(
        LEAP, nullptr, [this] { IsLeap = false; }, LeapTime, false, [this] { IsLeap = true; });
}

float BallSpeedBehavior::GetSpeedModifier() const {
    const float m = SpeedBehavior::GetSpeedModifier();
    // With both flags up the wind-up wins; a base modifier of 1 becomes 0.1 here and 3 in the
    // leap.
    if (IsWindup) return m * WindUpMod;
    if (IsLeap) return m * LeapMod;
    return m;
}

BallSpeedBehavior::State BallSpeedBehavior::Next() const {
    // The attack pause comes first, so it breaks off the cycle from either state and holds back a
    // new wind-up.
    if (AttackBehavior && AttackBehavior->IsAttacking()) return State::Move;
    if (_prevState == State::Windup && !IsWindup) return State::Leap;
    if (_prevState == State::Leap && !IsLeap) return State::Move;
    if (_prevState == State::Move && SearchBehavior && SearchBehavior->SeePlayer) return State::Windup;
    return _prevState;
}

void BallSpeedBehavior::FixedUpdate() {
    SpeedBehavior::FixedUpdate();
    const State next = Next();
    if (next == _prevState) return;
    _prevState = next;
    // Back to Move starts nothing: a running wind-up or leap keeps its pace until its timer ends.
    if (next == State::Windup) ExecuteAction(WINDUP);
    if (next == State::Leap) ExecuteAction(LEAP);
    if (Tracing()) {
        static constexpr const char* NAMES[] = {"Move", "Windup", "Leap"};
        TraceAltered(gameObject(), "altered_ball", {Engine::Field("state", NAMES[static_cast<int>(next)])});
    }
}

}  // namespace AlteredTraits
