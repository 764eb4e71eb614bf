/*
 * Plays sounds requested over the bus on one shared audio source. Awake pairs the authored lists
 * into a clip map and a pitch map with the same keys, and the bus handlers are attached only while
 * the component is enabled. Mapped sounds go through PlaySound, which sets clip and pitch; the
 * hit, chord and fizz clips go through PlayFixed, which sets only the clip.
 */
#include "game/core/Sound/SoundController.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"

namespace Sound {
void SoundController::Awake() {
    BecomeCurrent();
    // The two lists are authored side by side; say clearly when they disagree, then pair what can
    // be paired so the rest of the sounds still play.
    if (SoundTypes.size() < Sounds.size()) {
        Engine::Log::Error("SoundController on '" + name() + "': " + std::to_string(Sounds.size()) +
                           " sounds but only " + std::to_string(SoundTypes.size()) +
                           " sound types; the extra sounds are not used");
    }
    const size_t count = std::min(Sounds.size(), SoundTypes.size());
    for (size_t i = 0; i < count; ++i) {
        Types::SClip type = SoundTypes[i];
        if (_soundMap.count(type)) {
            Engine::Log::Error("SoundController on '" + name() + "': sound type " +
                               std::string(Engine::ToString(type)) + " is listed twice; the first entry plays");
            continue;
        }
        // A row without a clip is not stored, so a later row of the same type that has one can
        // still fill the place.
        if (!Sounds[i]) {
            Engine::Log::Error("SoundController on '" + name() + "': sound type " +
                               std::string(Engine::ToString(type)) + " has no clip");
            continue;
        }
        _soundMap[type] = Sounds[i];
        // Membership is settled once here; changing RandomPitchSound after Awake has no effect on
        // playback.
        _randomPitchMap[type] =
            std::find(RandomPitchSound.begin(), RandomPitchSound.end(), type) != RandomPitchSound.end();
    }
    for (Types::SClip value : Engine::EnumValues<Types::SClip>()) {
        if (!_soundMap.count(value)) {
            Engine::Log::Warning("SoundController on '" + name() + "': no clip for sound " +
                                 std::string(Engine::ToString(value)) + "; it will be silent");
        }
    }
}

// Each handler added here has its matching Remove in OnDisable; keep the two lists in step, or a
// disabled controller would go on receiving that event.
void SoundController::OnEnable() {
    Core::EventEmitter::OnAttackSound.Add(this, &SoundController::PlayHit);
    Core::EventEmitter::OnChordSound.Add(this, &SoundController::PlayChord);
    Core::EventEmitter::OnSound.Add(this, &SoundController::PlaySound);
    Core::EventEmitter::OnSoundTargeted.Add(this, &SoundController::PlaySoundTargeted);
}

void SoundController::OnDisable() {
    Core::EventEmitter::OnAttackSound.Remove(this, &SoundController::PlayHit);
    Core::EventEmitter::OnChordSound.Remove(this, &SoundController::PlayChord);
    Core::EventEmitter::OnSound.Remove(this, &SoundController::PlaySound);
    Core::EventEmitter::OnSoundTargeted.Remove(this, &SoundController::PlaySoundTargeted);
}

void SoundController::PlaySound(Types::SClip value) {
    auto it = _soundMap.find(value);
    // A kind without a clip stays silent and leaves the current sound playing, because the source
    // has not been touched yet.
    if (it == _soundMap.end() || !Source) return;
    Source->SetClip(it->second);
    // Awake fills both maps together, so a kind found in _soundMap has an entry here and the
    // lookup inserts nothing.
    const bool randomPitch = _randomPitchMap[value];
    const float r = static_cast<float>(_random.NextDouble());  // [0, 1)
    // Scales r into the pitch range: r = 0 gives 0.9 and r = 0.5 gives 1.05. Other sounds set 1
    // explicitly, which clears a random pitch left by an earlier one.
    Source->SetPitch(randomPitch ? PITCH_FROM + r * (PITCH_TO - PITCH_FROM) : 1.0f);
    Source->Play();
}

void SoundController::PlaySoundTargeted(Types::SClip value, int id) {
    Engine::GameObject* first = Registries::ControlledCharacterRegistry::First();
    // The id is compared with the instance ID of the first controlled character's object; with no
    // such character the request is dropped.
    if (!first || first->GetInstanceID() != id) return;
    PlaySound(value);
}

void SoundController::PlayFixed(const Engine::AudioClipPtr& clip) {
    if (!Source || !clip) return;
    Source->SetClip(clip);
    Source->Play();
}

void SoundController::PlayHit() { PlayFixed(HitSound); }
void SoundController::PlayChord() { PlayFixed(ChordSound); }
void SoundController::PlayFizz() { PlayFixed(FizzSound); }

}  // namespace Sound
