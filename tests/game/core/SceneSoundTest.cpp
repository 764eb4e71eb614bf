// The game's own scenes are heard: each keeps exactly one audio listener on, the camera's, or the
// screens' while the camera is off, and a sound the game asks for reaches the device through it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"
#include "tests/support/GameHarness.h"
#include "tests/support/RecordingAudioBackend.h"

using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace {

// Boots the game for each scene and checks which audio listener is on, first with the camera
// active, then with it off, then on again. A recording backend takes the place of the audio
// device, so the test can read the play calls and the listener gain that reach it.
class SceneSoundTest : public Testing::GameHarness {
protected:
    // Objects whose listener is on: enabled, on an active object.
    static std::vector<std::string> ListenersOn() {
        // Names are collected instead of a count, so a failure shows which object holds the extra
        // listener.
        std::vector<std::string> names;
        for (auto* listener : Engine::World::Current().FindObjectsOfType<Engine::AudioListener>()) {
            if (listener->enabled()) names.push_back(listener->gameObject().name());
        }
        return names;
    }
    static std::string Heard() {
        const Engine::AudioListener* active = Engine::AudioListener::active();
        // Asks the engine which listener it uses, which ListenersOn cannot tell; null reads as
        // "nothing".
        return active ? active->gameObject().name() : "nothing";
    }
};

}  // namespace

TEST_F(SceneSoundTest, EveryGameSceneIsHeardThroughOneListenerTheCamerasOrElseTheScreens) {
    for (const char* scene : {"Main", "Multiplayer", "BallLevel"}) {
        SCOPED_TRACE(scene);
        Boot();
        // Shared, because the audio system takes ownership of the backend while the test goes on
        // reading its calls.
        auto calls = std::make_shared<Testing::AudioCalls>();
        Engine::Audio::UseBackend(std::make_unique<Testing::RecordingAudioBackend>(calls));
        ASSERT_TRUE(FramesUntil([] { return State() == Types::State::Menu; }));
        if (std::string(scene) != "Main") {
            ASSERT_TRUE(Engine::SceneManager::LoadScene(scene));
            Frames(3);
            ASSERT_EQ(Engine::SceneManager::ActiveSceneName(), scene);
        }
        EXPECT_THAT(ListenersOn(), ElementsAre("Main Camera"));
        EXPECT_EQ(Heard(), "Main Camera");

        // Drops what boot and scene loading played, so the click must be the only line.
        calls->Clear();
        Core::EventEmitter::EmitSound(Types::SClip::Click);
        EXPECT_THAT(calls->lines, ElementsAre(StartsWith("Play Click ")));
        EXPECT_EQ(calls->listenerGain, 1.0f) << "a listener is there to hear it";

        Engine::GameObject* camera = Engine::World::Current().Find("Main Camera");
        ASSERT_NE(camera, nullptr);
        // No frame runs between the switch and the checks, so the screens' listener has to take
        // over at once.
        camera->SetActive(false);
        EXPECT_THAT(ListenersOn(), ElementsAre("Screens"));
        EXPECT_EQ(Heard(), "Screens");
        EXPECT_EQ(calls->listenerGain, 1.0f);
        camera->SetActive(true);
        EXPECT_THAT(ListenersOn(), ElementsAre("Main Camera"));
        EXPECT_EQ(Heard(), "Main Camera");
    }
}
