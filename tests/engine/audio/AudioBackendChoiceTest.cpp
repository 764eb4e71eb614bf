/*
 * Checks when sound ends up on the silent backend: by request, because no output device opens, or
 * because the device is lost during play. The backend is chosen when it is next needed after a
 * shutdown, so the tests shut audio down and set the headless flag before asking for its name.
 * Sources keep their own time and carry on through the loss.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using AudioTesting::BackendKind;

class AudioBackendChoice : public AudioTesting::AudioFixture {};

TEST_F(AudioBackendChoice, HeadlessNeverOpensADevice) {
    // Drops the current backend so that the name query below has to choose again.
    Engine::Audio::Shutdown();
    Engine::Audio::SetHeadless(true);
    EXPECT_EQ(Engine::Audio::BackendName(), "silent");
}

// The child is started afresh: OpenAL reads its driver list once per process, and this one must
// hold no driver at all.
using AudioBackendChoiceDeathTest = AudioBackendChoice;

TEST_F(AudioBackendChoiceDeathTest, NoOutputDeviceFallsSilentWithOneWarning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The name is asked for twice to show that the second query does not warn again. Exit code 1
    // means the backend was not silent, 2 that the log held something other than the one warning.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            Testing::LogRecorder log;
            Engine::Audio::Shutdown();
            Engine::Audio::SetHeadless(false);
            if (Engine::Audio::BackendName() != "silent") std::_Exit(1);
            if (Engine::Audio::BackendName() != "silent") std::_Exit(1);
            bool warned =
                log.Lines().size() == 1 && log.Count("Audio: no output device could be opened; sound is silent") == 1;
            std::_Exit(warned ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioBackendChoice, ALostDeviceFallsSilentOnceAndSourcesKeepTime) {
    UseBackend(BackendKind::Recording);
    Engine::GameObject::Create("Ears")->AddComponent<Engine::AudioListener>();
    Engine::AudioSource* source = MakeSource();
    source->SetClip(AudioTesting::Tone("tone", 0.5));
    source->Play();
    Step(2, 1.0 / 16);

    Testing::LogRecorder log;
    // The recording backend reports this flag as its connection, and the loss is noticed during
    // the following steps.
    calls->connected = false;
    Step(2, 1.0 / 16);
    EXPECT_EQ(Engine::Audio::BackendName(), "silent");
    EXPECT_EQ(log.Count("output device was lost"), 1);
    calls->Clear();
    source->SetPitch(2);
    EXPECT_TRUE(calls->lines.empty()) << "nothing reaches the lost backend";

    // 0.25 s played at pitch 1, the remaining 0.25 s of clip at pitch 2.
    Step(1, 1.0 / 16);
    // At pitch 2 each step uses 0.125 s of clip, so the remaining 0.25 s last exactly two steps.
    EXPECT_TRUE(source->isPlaying());
    Step(1, 1.0 / 16);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Step(10, 1.0 / 16);
    // Playing again on the silent backend logs nothing beyond the one report of the loss.
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
