/*
 * Plays the source at a checkpoint event, listening only while enabled; without a source it stays
 * silent.
 */
#include "game/world/BallLevel/GoalSound.h"

#include "game/core/Core/EventEmitter.h"

namespace BallLevel {

void GoalSound::OnEnable() { Core::EventEmitter::OnBallCheckpoint.Add(this, &GoalSound::HandleCheckpoint); }

void GoalSound::OnDisable() { Core::EventEmitter::OnBallCheckpoint.Remove(this, &GoalSound::HandleCheckpoint); }

void GoalSound::HandleCheckpoint() {
    if (Source) Source->Play();
}

}  // namespace BallLevel
