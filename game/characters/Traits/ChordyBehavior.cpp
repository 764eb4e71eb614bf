/*
 * Plays a timed chord as a coroutine that starts timer actions and waits out their durations,
 * while FixedUpdate advances those actions and the recharge. OnSpecial leads to PlayChord on the
 * peer with access, which publishes the playing flag and runs the recharge and scanner;
 * OnChordyPlaying leads to PlayChordView, which only moves the arms and sounds the chord. Both
 * share RaiseAndStrum and _sequenceRunning, which keeps a second sequence from starting over the
 * first.
 */
#include "game/characters/Traits/ChordyBehavior.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/Traits/AbilityRecharge.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Traits {

using Core::EventEmitter;

namespace {

std::string Id(ChordyBehavior::Actions action) { return std::string(Engine::ToString(action)); }

}  // namespace

void ChordyBehavior::Awake() {
    AddTimerAction(
        Id(Actions::StartChord), [this](float t) { SetWeights(t); }, [this] { SetWeights(1); }, START_CHORD_TIME);
    AddTimerAction(
        Id(Actions::PlayChord), [this](float t) { PoseRightTarget(t); }, [this] { PoseRightTarget(1); },
        PLAY_CHORD_TIME);
    AddTimerAction(
        Id(Actions::EndChord), [this](float t) { SetWeights(1.0f - t); }, [this] { SetWeights(0); }, FINISH_CHORD_TIME);
}

void ChordyBehavior::OnEnable() {
    EventEmitter::OnSpecial.Add(this, &ChordyBehavior::ListenSpecial);
    EventEmitter::OnChordyPlaying.Add(this, &ChordyBehavior::ListenChordyPlaying);
    EventEmitter::EmitSpecialAvailableSet();
}

// The sequence dies with the component: nothing of it may stay on, neither the scanner nor the
// flag that tells the other peers a chord is playing.
void ChordyBehavior::OnDisable() {
    EventEmitter::OnSpecial.Remove(this, &ChordyBehavior::ListenSpecial);
    EventEmitter::OnChordyPlaying.Remove(this, &ChordyBehavior::ListenChordyPlaying);
    SetScanner(false);
    // Only the peer that published the flag takes it back; a watching peer leaves it alone.
    if (_publishedPlaying && ChordyStateBehavior) ChordyStateBehavior->SetIsPlaying(false);
    _publishedPlaying = false;
    // The stopped routine never reaches its own reset, and a flag left true would make both
    // listeners ignore every later chord.
    _sequenceRunning = false;
}

void ChordyBehavior::FixedUpdate() {
    TimerBehaviour::FixedUpdate();
    if (Core::GameState* game = Core::GameState::Current()) {
        CountDownSpecial(game->ChordySpecialDelay, Engine::Time::fixedDeltaTime());
    }
}

// A second press while the chord plays would restart the arms halfway and charge the recharge twice.
void ChordyBehavior::ListenSpecial() {
    if (!StateBehavior || !StateBehavior->HasAccess() || _sequenceRunning) return;
    StartRoutine(PlayChord());
}

void ChordyBehavior::ListenChordyPlaying(int id) {
    if (id != gameObject().GetInstanceID() || _sequenceRunning) return;
    StartRoutine(PlayChordView());
}

Engine::Routine ChordyBehavior::RaiseAndStrum() {
    // The last strum left the target at its end pose; the hand must rise to the start of the
    // stroke.
    PoseRightTarget(0);
    ExecuteAction(Id(Actions::StartChord));
    co_await Engine::WaitForSeconds(START_CHORD_TIME);

    EventEmitter::EmitChordSound();
    ExecuteAction(Id(Actions::PlayChord));
    co_await Engine::WaitForSeconds(PLAY_CHORD_TIME);
}

Engine::Routine ChordyBehavior::PlayChord() {
    // Set before publishing, so that if the flag comes back as OnChordyPlaying on this peer, the
    // listener finds a sequence running and starts no second one.
    _sequenceRunning = true;
    if (ChordyStateBehavior) ChordyStateBehavior->SetIsPlaying(true);
    _publishedPlaying = true;
    Engine::Routine strum = RaiseAndStrum();
    co_await strum;

    // Charged only once the strum is over: a chord cut short before this costs no recharge.
    if (Core::GameState* game = Core::GameState::Current()) game->ChordySpecialDelay = SPECIAL_DELAY;
    EventEmitter::EmitSpecialAvailableSet();
    SetScanner(true);
    // Runs beside the sequence: the scanner comes on about 0.75 s after the start and stays on
    // until about 3.75 s, while the arms are down at about 1 s.
    StartRoutine(Common::Coroutines::WithDelay([this] { SetScanner(false); }, SCANNER_TIME));
    ExecuteAction(Id(Actions::EndChord));
    co_await Engine::WaitForSeconds(FINISH_CHORD_TIME);

    if (ChordyStateBehavior) ChordyStateBehavior->SetIsPlaying(false);
    _publishedPlaying = false;
    _sequenceRunning = false;
}

Engine::Routine ChordyBehavior::PlayChordView() {
    _sequenceRunning = true;
    Engine::Routine strum = RaiseAndStrum();
    co_await strum;

    ExecuteAction(Id(Actions::EndChord));
    co_await Engine::WaitForSeconds(FINISH_CHORD_TIME);
    _sequenceRunning = false;
}

void ChordyBehavior::SetWeights(float weight) {
    if (LeftConstraint) LeftConstraint->SetWeight(weight);
    if (RightConstraint) RightConstraint->SetWeight(weight);
}

void ChordyBehavior::PoseRightTarget(float t) {
    if (!RightTarget) return;
    t = Engine::Mathf::Clamp01(t);
    Engine::Transform& target = RightTarget->transform();
    target.SetLocalPosition(PlayFromPos + (PlayToPos - PlayFromPos) * t);
    target.SetLocalRotation(Engine::Quaternion::Lerp(PlayFromRot, PlayToRot, t));
}

void ChordyBehavior::SetScanner(bool on) {
    if (ScannerCamera) ScannerCamera->SetEnabled(on);
}

}  // namespace Traits
