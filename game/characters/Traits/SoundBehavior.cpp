/*
 * Plays one footstep clip after another while the character moves on the ground. Each fixed step
 * works out the state afresh, and a new clip starts only once the last has finished or a change of
 * state has cut it off.
 */
#include "game/characters/Traits/SoundBehavior.h"

#include "game/characters/Traits/FallBehavior.h"
#include "game/characters/Traits/MoveBehavior.h"
#include "game/characters/Traits/SpeedBehavior.h"

namespace Traits {

SoundBehavior::State SoundBehavior::NextState() const {
    const bool fallen = FallBehavior && FallBehavior->HasFallen;
    const bool moving = MoveBehavior && MoveBehavior->InputMovement.Magnitude() > 0;
    // The test of moving comes first because it also proves that MoveBehavior is set.
    if (fallen || !moving || !MoveBehavior->IsGrounded()) return State::Idle;
    return SpeedBehavior && SpeedBehavior->InWater ? State::Water : State::Walk;
}

void SoundBehavior::FixedUpdate() {
    if (!Source) return;
    const State next = NextState();
    if (next != _state) {
        _state = next;
        // Cuts the old step short so that the new surface is heard at once, or silence when idle.
        Source->Stop();
    }
    if (Source->isPlaying() || _state == State::Idle) return;
    const std::vector<Engine::AudioClipPtr>& clips = _state == State::Water ? WaterSteps : Steps;
    if (clips.empty()) return;
    Source->SetClip(clips[_random.Next(static_cast<int>(clips.size()))]);
    const bool running = SpeedBehavior && SpeedBehavior->IsRunning();
    // Value() includes 1: keep the spread's upper end out of reach.
    const float spread = _random.Value() * PITCH_SPREAD * 0.999f;
    // Walking gives 0.9 to just under 1.0, running 1.5 to just under 1.6.
    Source->SetPitch(spread + (running ? RUN_PITCH : WALK_PITCH));
    Source->Play();
}

}  // namespace Traits
