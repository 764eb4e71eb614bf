/*
 * Each fixed step works out which sound state the other behaviours call for, cuts the clip when
 * that differs from the stored state, and starts a random clip once the source is idle. Attacking,
 * having fallen or a silent move wins over water, and water over walking.
 */
#include "game/characters/AlteredTraits/AlteredSound.h"

#include "engine/audio/AudioSource.h"
#include "game/characters/AlteredTraits/FallBehavior.h"
#include "game/characters/AlteredTraits/IAttackBehavior.h"
#include "game/characters/AlteredTraits/IMoveBehavior.h"
#include "game/characters/AlteredTraits/SpeedBehavior.h"

namespace AlteredTraits {

AlteredSound::State AlteredSound::Wanted() const {
    if ((AttackBehavior && AttackBehavior->IsAttacking()) || (FallBehavior && FallBehavior->HasFallen) ||
        (MoveBehavior && MoveBehavior->IsSilent())) {
        return State::Silent;
    }
    return SpeedBehavior && SpeedBehavior->InWater ? State::Water : State::Walk;
}

void AlteredSound::FixedUpdate() {
    if (!Source) return;
    const State wanted = Wanted();
    // Without the stop, a step clip would run on into silence or water; an unchanged state lets
    // its clip finish.
    if (wanted != _state) {
        _state = wanted;
        Source->Stop();
    }
    if (Source->isPlaying() || _state == State::Silent) return;
    const std::vector<Engine::AudioClipPtr>& clips = _state == State::Walk ? Steps : WaterSteps;
    if (clips.empty()) return;
    Source->SetClip(clips[static_cast<size_t>(_random.Range(0, static_cast<int>(clips.size())))]);
    // Varies the pitch so repeats sound less alike: a draw of 0.5 gives 0.95.
    Source->SetPitch(0.9f + 0.1f * _random.Value());
    Source->Play();
}

}  // namespace AlteredTraits
