/*
 * Checks which listener is the active one and what the backend is told about it. Enabling a
 * listener makes it active, and switching it off hands over to the one enabled before it that is
 * still on, or mutes the output when none is left. A recording backend shows the gain and pose
 * sent, and OpenAL's null driver shows the same values after conversion to its own axes.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using AudioTesting::BackendKind;

class AudioListenerTest : public AudioTesting::AudioFixture {
protected:
    // Each listener gets its own object and is on from the start, so the order of these calls is
    // the order of enabling.
    static Engine::AudioListener* MakeListener(const std::string& name) {
        return Engine::GameObject::Create(name)->AddComponent<Engine::AudioListener>();
    }

    // Turns a null active listener into a name, so that having none can be compared like the other
    // results.
    static std::string ActiveName() {
        Engine::AudioListener* active = Engine::AudioListener::active();
        return active ? active->name() : "none";
    }
};

TEST_F(AudioListenerTest, ExactlyOneIsActiveTheLastEnabledThatIsStillOn) {
    UseBackend(BackendKind::Recording);
    EXPECT_EQ(ActiveName(), "none");
    Engine::AudioListener* screens = MakeListener("Screens");
    Engine::AudioListener* scene = MakeListener("Scene");
    Engine::AudioListener* other = MakeListener("Other");

    // One step of a running sequence: the action is applied to whatever the rows before it left
    // behind, so the rows cannot be reordered.
    struct Change {
        const char* what;
        std::function<void()> action;
        const char* active;
    };
    const std::vector<Change> changes = {
        {"the last one enabled", [] {}, "Other"},
        {"disabling a listener that is not active changes nothing", [&] { scene->SetEnabled(false); }, "Other"},
        {"disabling the active one hands over to the one before", [&] { other->SetEnabled(false); }, "Screens"},
        {"enabling another switches to it", [&] { scene->SetEnabled(true); }, "Scene"},
        {"enabling the active one again changes nothing", [&] { scene->SetEnabled(true); }, "Scene"},
        {"deactivating its object counts as disabling", [&] { scene->gameObject().SetActive(false); }, "Screens"},
        {"reactivating counts as enabling", [&] { scene->gameObject().SetActive(true); }, "Scene"},
        {"screens re-enabled take over",
         [&] {
             // Off and on again moves this listener from the oldest place to the newest, so it
             // takes over from Scene.
             screens->SetEnabled(false);
             screens->SetEnabled(true);
         },
         "Screens"},
        {"destroying the active one hands over",
         [&] {
             Engine::Destroy(&screens->gameObject());
             // Destroy is carried out when the frame runs, so the hand-over is only checked after
             // a Step.
             Step(1);
         },
         "Scene"},
        {"none left", [&] { scene->SetEnabled(false); }, "none"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.action();
        EXPECT_EQ(ActiveName(), change.active);
        int activeCount = 0;
        // Asks every listener in turn, so that two claiming to be active would be noticed even if
        // active() names the right one.
        for (auto* listener : Engine::World::Current().FindObjectsOfType<Engine::AudioListener>(true)) {
            activeCount += listener->isActive() ? 1 : 0;
        }
        EXPECT_EQ(activeCount, std::string(change.active) == "none" ? 0 : 1);
        // The gain is how the backend learns that nobody is listening: 0 with no active listener,
        // 1 otherwise.
        EXPECT_EQ(calls->listenerGain, std::string(change.active) == "none" ? 0.0f : 1.0f);
    }
}

TEST_F(AudioListenerTest, TheActiveListenersTransformIsWhereSoundIsHeardFrom) {
    UseBackend(BackendKind::Recording);
    Engine::AudioListener* first = MakeListener("First");
    Engine::AudioListener* second = MakeListener("Second");
    first->transform().SetPosition({1, 2, 3});
    second->transform().SetPosition({-4, 0, 9});
    // A quarter turn about the up axis swings forward from +z to +x and leaves up alone, which is
    // what the pose checks below expect.
    second->transform().SetEulerAngles({0, 90, 0});
    Step(1);
    EXPECT_FLOAT_EQ(calls->pose.position.x, -4);
    EXPECT_FLOAT_EQ(calls->pose.position.z, 9);
    EXPECT_NEAR(calls->pose.forward.x, 1, 1e-6);
    EXPECT_NEAR(calls->pose.up.y, 1, 1e-6);

    second->SetEnabled(false);
    // No Step lies between the disabling and this check: waiting for the next frame would leave
    // sound heard from the old place until then.
    EXPECT_FLOAT_EQ(calls->pose.position.x, 1) << "the hand-over sends the new pose at once";
    first->transform().SetPosition({5, 5, 5});
    Step(1);
    EXPECT_FLOAT_EQ(calls->pose.position.x, 5);
}

TEST_F(AudioListenerTest, ABackendChosenLaterHearsThroughTheListenerAlreadyOn) {
    // Starts without any backend, so the listener is enabled when there is nothing to tell.
    Engine::Audio::Shutdown();
    MakeListener("Early")->transform().SetPosition({7, 0, 0});
    EXPECT_EQ(Engine::Audio::CurrentBackend(), nullptr) << "a listener alone opens no device";
    // The new backend has to be given the gain and pose of the listener already on, with no frame
    // run and no listener enabled again.
    Engine::Audio::UseBackend(std::make_unique<AudioTesting::RecordingBackend>(calls));
    EXPECT_EQ(calls->listenerGain, 1.0f);
    EXPECT_FLOAT_EQ(calls->pose.position.x, 7);
}

TEST_F(AudioListenerTest, OpenALHearsFromTheSamePlaceWithItsOwnHandedness) {
    UseBackend(BackendKind::OpenALNull);
    Testing::LogRecorder log;
    Engine::AudioListener* listener = MakeListener("Ears");
    listener->transform().SetPosition({1, 2, 3});
    // A spatial source plays along so that positioned sound goes through OpenAL as well. It must
    // not log anything either.
    Engine::AudioSource* source = MakeSource();
    source->SetSpatial(true);
    source->SetClip(AudioTesting::Tone("tone", 1.0));
    source->Play();
    source->transform().SetPosition({4, 0, 0});
    Step(1);

    ALfloat position[3] = {};
    ALfloat orientation[6] = {};
    alGetListenerfv(AL_POSITION, position);
    alGetListenerfv(AL_ORIENTATION, orientation);
    // OpenAL is right-handed, with -z ahead, so z changes sign: position (1, 2, 3) becomes (1, 2,
    // -3), and forward (0, 0, 1) becomes (0, 0, -1).
    EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{1, 2, -3}));
    // The six numbers are the forward direction followed by the up direction.
    EXPECT_EQ(std::vector<float>(orientation, orientation + 6), (std::vector<float>{0, 0, -1, 0, 1, 0}));
    ALfloat gain = 0;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 1.0f);
    // Disabling the only listener mutes OpenAL at once, without waiting for a frame.
    listener->SetEnabled(false);
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f);
    // The streamed message is evaluated only when the check fails, so the first line exists
    // whenever it is read.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
}

}  // namespace
