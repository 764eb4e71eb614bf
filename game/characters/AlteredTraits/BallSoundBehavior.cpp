/*
 * Each fixed step takes rolling or water from the speed trait, stops the sound when that changes
 * and restarts it only for rolling.
 */
#include "game/characters/AlteredTraits/BallSoundBehavior.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "game/characters/AlteredTraits/SpeedBehavior.h"

namespace AlteredTraits {

void BallSoundBehavior::FixedUpdate() {
    if (!Source || !SpeedBehavior) return;
    const State wanted = SpeedBehavior->InWater ? State::Water : State::Roll;
    if (wanted != _state) {
        _state = wanted;
        Source->Stop();
    }
    if (_state == State::Roll && !Source->isPlaying()) {
        _pitch = 0.9f + 0.2f * _random.Value();
        Source->SetPitch(_pitch);
        Source->Play();
    }
    // The drawn pitch lies between 0.9 and 1.1, so a pace modifier of 3 ends at the 1.3 cap and
    // one of 0.1 at the 0.9 floor.
    Source->SetPitch(Engine::Mathf::Clamp(_pitch * SpeedBehavior->GetSpeedModifier(), MIN_PITCH, MAX_PITCH));
}

}  // namespace AlteredTraits
