/*
 * Plays random clips for as long as recent roll events keep a countdown above zero. HandleRoll
 * refills the countdown, and each FixedUpdate chooses the state from it, silences the source on a
 * change and starts a new clip whenever nothing is playing.
 */
#include "game/characters/Traits/SsanikSoundBehavior.h"

#include "engine/core/Time.h"
#include "game/characters/Traits/FallBehavior.h"
#include "game/characters/Traits/SpeedBehavior.h"
#include "game/core/Core/EventEmitter.h"

namespace Traits {

void SsanikSoundBehavior::OnEnable() { Core::EventEmitter::OnRoll.Add(this, &SsanikSoundBehavior::HandleRoll); }

void SsanikSoundBehavior::OnDisable() { Core::EventEmitter::OnRoll.Remove(this, &SsanikSoundBehavior::HandleRoll); }

// A new roll starts its sound afresh.
void SsanikSoundBehavior::HandleRoll() {
    _rollTime = ROLL_TIME;
    if (Source) Source->Stop();
}

// A fall silences everything. Water only replaces the rolling sound, so resting in water is silent
// too.
SsanikSoundBehavior::State SsanikSoundBehavior::ChooseState() const {
    const bool fallen = FallBehavior && FallBehavior->HasFallen;
    if (fallen || _rollTime <= 0) return State::Idle;
    return SpeedBehavior && SpeedBehavior->InWater ? State::Water : State::Roll;
}

void SsanikSoundBehavior::FixedUpdate() {
    const State next = ChooseState();
    if (next != _state) {
        _state = next;
        if (Source) Source->Stop();
    }
    if (Source && !Source->isPlaying() && _state != State::Idle) {
        const std::vector<Engine::AudioClipPtr>& clips = _state == State::Roll ? Rolls : WaterSteps;
        // An empty list means silence and must not reach the random index.
        if (!clips.empty()) {
            const bool running = SpeedBehavior && SpeedBehavior->IsRunning();
            Source->SetClip(clips[_random.Next(static_cast<int>(clips.size()))]);
            // Running clips play at 1.5 to 1.6, walking ones at 0.9 to 1.0.
            Source->SetPitch((running ? RUN_PITCH : WALK_PITCH) +
                             PITCH_SPREAD * static_cast<float>(_random.NextDouble()));
            Source->Play();
        }
    }
    if (_rollTime > 0) _rollTime -= Engine::Time::fixedDeltaTime();
}

}  // namespace Traits
