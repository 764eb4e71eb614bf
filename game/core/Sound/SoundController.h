// Plays the game's short sounds on one shared source, so a new sound always cuts off the one
// playing. Sounds are asked for through the bus (OnSound, OnSoundTargeted, OnAttackSound,
// OnChordSound); the horse-milk fizz is played directly.
#pragma once

#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/SClip.h"

namespace Sound {

class SoundController : public Engine::Component, public Common::SceneSingleton<SoundController> {
public:
    static constexpr float PITCH_FROM = 0.9f;
    static constexpr float PITCH_TO = 1.2f;

    // Authored settings. Sounds and SoundTypes are parallel lists: SoundTypes[i] names the sound
    // that Sounds[i] plays.
    Engine::Ref<Engine::AudioSource> Source;
    std::vector<Engine::AudioClipPtr> Sounds;
    std::vector<Types::SClip> SoundTypes;
    std::vector<Types::SClip> RandomPitchSound;
    Engine::AudioClipPtr HitSound;
    Engine::AudioClipPtr ChordSound;
    Engine::AudioClipPtr FizzSound;

    void PlaySound(Types::SClip value);
    // Only for the character this device controls.
    void PlaySoundTargeted(Types::SClip value, int id);
    // The fixed clips keep whatever pitch the last sound left.
    void PlayHit();
    void PlayChord();
    void PlayFizz();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayFixed(const Engine::AudioClipPtr& clip);

    std::map<Types::SClip, Engine::AudioClipPtr> _soundMap;
    std::map<Types::SClip, bool> _randomPitchMap;
    Engine::Random _random;
};

}  // namespace Sound
