// The shared sound source: which clip plays, at which pitch, for whom; and the screens' listener.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/AudioListenerRegisterBehavior.h"
#include "game/core/Registries/AudioListenerRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Sound/Sfx.h"
#include "game/core/Sound/SoundController.h"
#include "game/core/Sound/UIAudioListener.h"
#include "tests/support/EngineFixture.h"

using Core::EventEmitter;
using Engine::GameObject;
using Types::SClip;

namespace {

// Every sample is zero, so the clip is silent. The tests tell clips apart by name alone.
Engine::AudioClipPtr Clip(const std::string& name) {
    return Engine::AudioClip::Create(name, 1, 22050, std::vector<int16_t>(2205, 0));
}

class SoundTest : public Testing::EngineFixture {
protected:
    // The object stays inactive until every field is filled, so the controller does not wake half
    // configured.
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* go = GameObject::Create("Sound", nullptr, false);
        source = go->AddComponent<Engine::AudioSource>();
        sound = go->AddComponent<Sound::SoundController>();
        sound->Source = source;
        sound->Sounds = {Clip("Click"), Clip("Whoosh"), Clip("Disc")};
        // Matched to Sounds by position: the second type, Whoosh, plays the second clip. Both
        // lists must keep the same order and length. Flute is absent, which the first test uses as
        // a sound without a clip.
        sound->SoundTypes = {SClip::Click, SClip::Whoosh, SClip::Disc};
        sound->RandomPitchSound = {SClip::Whoosh};
        sound->HitSound = Clip("Hit");
        sound->ChordSound = Clip("Chord");
        sound->FizzSound = Clip("Fizz");
        go->SetActive(true);
    }
    // The clip is read only while the source is playing, so an idle source with no clip set is
    // never followed.
    std::string Playing() const { return source->isPlaying() ? source->clip()->name() : "nothing"; }
    Engine::AudioSource* source = nullptr;
    Sound::SoundController* sound = nullptr;
};

}  // namespace

TEST_F(SoundTest, LastSoundWinsAndOnlyListedSoundsGetARandomPitch) {
    EventEmitter::EmitSound(SClip::Click);
    EventEmitter::EmitSound(SClip::Whoosh);
    EXPECT_EQ(Playing(), "Whoosh");
    // Kept for comparison: the value differs from run to run, so only its range can be checked
    // directly, from 0.9 up to but not including 1.2.
    const float randomPitch = source->pitch();
    EXPECT_GE(randomPitch, 0.9f);
    EXPECT_LT(randomPitch, 1.2f);
    EventEmitter::EmitAttackSound();
    EXPECT_EQ(Playing(), "Hit");
    // Exact float equality is meant here. The pitch must be left untouched, not set to something
    // close.
    EXPECT_EQ(source->pitch(), randomPitch) << "fixed clips keep the last pitch";
    EventEmitter::EmitChordSound();
    sound->PlayFizz();
    EXPECT_EQ(Playing(), "Fizz");
    EXPECT_EQ(source->pitch(), randomPitch);
    EventEmitter::EmitSound(SClip::Disc);
    // Click, the other unlisted sound, played before any random pitch, so only this one shows that
    // the pitch is put back.
    EXPECT_EQ(source->pitch(), 1.0f) << "exactly 1 right after a random-pitch sound";
    EventEmitter::EmitSound(SClip::Flute);  // no clip for it: ignored
    EXPECT_EQ(Playing(), "Disc");
}

TEST_F(SoundTest, TargetedSoundPlaysOnlyForTheControlledCharacter) {
    GameObject::Create("Registry")->AddComponent<Registries::ControlledCharacterRegistry>();
    GameObject* mine = GameObject::Create("Mine");
    GameObject* theirs = GameObject::Create("Theirs");
    // The registry exists but is empty, so no ID can match and the sound is dropped.
    EventEmitter::EmitSoundTargeted(SClip::Whoosh, mine->GetInstanceID());
    EXPECT_EQ(Playing(), "nothing") << "no character controlled yet";
    Registries::ControlledCharacterRegistry::Add(mine);
    // The same clip is used in all three calls, so the ID is the only thing that decides whether
    // it is heard.
    EventEmitter::EmitSoundTargeted(SClip::Whoosh, theirs->GetInstanceID());
    EXPECT_EQ(Playing(), "nothing");
    EventEmitter::EmitSoundTargeted(SClip::Whoosh, mine->GetInstanceID());
    EXPECT_EQ(Playing(), "Whoosh");
}

TEST_F(SoundTest, DisabledPlayerHearsNothingAndSfxSoundsBeforeTheAction) {
    std::vector<std::string> order;
    // The action notes what is playing at the moment it runs. "Click" in the list means the sound
    // had started before it, and a single entry means the action ran once.
    auto wrapped = Sound::Sfx::WithSfx(SClip::Click, [&] { order.push_back(Playing()); });
    wrapped();
    EXPECT_EQ(order, (std::vector<std::string>{"Click"}));
    // The click may still be playing. Without this stop, the check below could not tell it from a
    // sound that got through.
    source->Stop();
    sound->SetEnabled(false);
    EventEmitter::EmitSound(SClip::Disc);
    EXPECT_EQ(Playing(), "nothing");
}

TEST_F(SoundTest, ScreensListenerIsOnOnlyWhileNoSceneListenerIsRegistered) {
    // A fresh scene wakes its objects in the order they were made, so the screens may come after
    // the camera has registered; without a registry awake the registration is only held.
    struct Case {
        // Shown by SCOPED_TRACE, so a failure says which wake order it belongs to.
        const char* name;
        bool cameraFirst;
        bool registry;
    };
    const Case cases[] = {
        {"the screens wake first", false, true},
        {"the camera registers first", true, true},
        {"no registry awake", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the objects and registrations of the previous case, which would otherwise count
        // as listeners in this one.
        ResetEngine();
        if (c.registry) GameObject::Create("Listeners")->AddComponent<Registries::AudioListenerRegistry>();
        // Screens and camera are both built inactive, so the loop below alone decides which wakes
        // first.
        GameObject* screens = GameObject::Create("Screens", nullptr, false);
        auto* uiListener = screens->AddComponent<Engine::AudioListener>();
        screens->AddComponent<Sound::UIAudioListener>()->Listener = uiListener;
        GameObject* camera = GameObject::Create("Camera", nullptr, false);
        auto* cameraListener = camera->AddComponent<Engine::AudioListener>();
        camera->AddComponent<Registries::AudioListenerRegisterBehavior>();
        for (GameObject* go : c.cameraFirst ? std::vector{camera, screens} : std::vector{screens, camera}) {
            go->SetActive(true);
        }
        // The outcome is the same in all three cases: once both objects are awake, the screens'
        // listener has given way to the camera's, even if it was on for a moment.
        EXPECT_FALSE(uiListener->enabled());
        EXPECT_EQ(Engine::AudioListener::active(), cameraListener);
        // Switching the camera off withdraws its registration, and the screens' listener comes
        // back on. In the third case this must work on a registration that is merely held.
        camera->SetActive(false);
        EXPECT_TRUE(uiListener->enabled());
        EXPECT_EQ(Engine::AudioListener::active(), uiListener);
        // Switched on a second time to show that the change can be repeated and is not tied to the
        // first wake.
        camera->SetActive(true);
        EXPECT_FALSE(uiListener->enabled());
        EXPECT_EQ(Engine::AudioListener::active(), cameraListener);
    }
}
