/*
 * Checks how an audio source keeps its playback state: when it counts as playing, where it is in
 * its clip and what it sends to the backend. Time is driven by Step in sixteenths of a second, and
 * a clip ends when that unscaled time multiplied by pitch has used up its length. The
 * parameterised tests run on the silent backend and on OpenAL's null driver to show that the state
 * is the same on both. The others cover switching off, playing on awake, having nothing to play,
 * and the exact calls a backend receives.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using AudioTesting::BackendKind;

constexpr double FRAME = 1.0 / 16;  // exact in binary, so frame counts land on clip ends exactly
// Marks the rows whose source must still be playing however long it is stepped.
constexpr double NEVER = std::numeric_limits<double>::infinity();

// Playback state must not depend on the backend: these run on the silent one and on the real
// OpenAL path (its null driver), and none may log an error.
class SourceOnEachBackend : public AudioTesting::AudioFixture, public ::testing::WithParamInterface<BackendKind> {
protected:
    // The base fixture is set up first, and then the backend this run is for replaces its choice.
    void SetUp() override {
        AudioFixture::SetUp();
        UseBackend(GetParam());
    }
    void TearDown() override {
        EXPECT_EQ(log.Count(""), 0) << (log.Lines().empty() ? "" : log.Lines()[0]);
        AudioFixture::TearDown();
    }
    // Built together with the fixture and so before SetUp, which means that messages from choosing
    // the backend count as well.
    Testing::LogRecorder log;
};

TEST_P(SourceOnEachBackend, PlaysForTheClipLengthDividedByPitch) {
    struct Case {
        float pitch;
        bool loop;
        double clipSeconds;
        // Frames are stepped with the time scale left alone here. Its effect is tested separately.
        double playsFor;  // unscaled seconds until isPlaying turns false
        float pitchRead;
    };
    // A clip plays for its length divided by the pitch: 0.5 s at pitch 2 takes 0.25 s, and 1.25 s
    // at pitch 1.25 takes 1 s. A negative pitch reads back as 0, and at 0 the clip never advances
    // and so never ends.
    const std::vector<Case> cases = {
        {1.0f, false, 0.5, 0.5, 1.0f},    {2.0f, false, 0.5, 0.25, 2.0f},  {0.5f, false, 0.5, 1.0, 0.5f},
        {1.25f, false, 1.25, 1.0, 1.25f}, {0.0f, false, 0.5, NEVER, 0.0f}, {-1.0f, false, 0.5, NEVER, 0.0f},
        {1.0f, true, 0.5, NEVER, 1.0f},   {2.0f, true, 0.25, NEVER, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "pitch " << c.pitch << (c.loop ? " looping" : "") << ", clip " << c.clipSeconds << " s");
        // Each row starts on a reset engine, so a source from the row before cannot affect it.
        ResetEngine();
        Engine::AudioSource* source = MakeSource();
        source->SetClip(AudioTesting::Tone("tone", c.clipSeconds));
        source->SetPitch(c.pitch);
        source->SetLoop(c.loop);
        EXPECT_EQ(source->pitch(), c.pitchRead);
        source->Play();
        EXPECT_TRUE(source->isPlaying());

        // A 0.5 s clip fills 8 frames, so it must still play after 7 and be over after the 8th.
        // NEVER is tested first because infinity cannot be converted to int. Its 40 frames are 2.5
        // s, twice the longest clip in the table.
        const int lastPlayingFrame = c.playsFor == NEVER ? 40 : static_cast<int>(c.playsFor / FRAME) - 1;
        Step(lastPlayingFrame, FRAME);
        EXPECT_TRUE(source->isPlaying());
        // Uses the pitch as read back, so the negative row expects a position of 0 and not one
        // before the start.
        const double clipTime = lastPlayingFrame * FRAME * c.pitchRead;
        // A looping source reports its place within the current pass. 40 frames at pitch 2 are 5 s
        // of clip, which is a whole number of 0.25 s passes and so gives 0.
        EXPECT_FLOAT_EQ(source->time(), static_cast<float>(c.loop ? std::fmod(clipTime, c.clipSeconds) : clipTime));
        if (c.playsFor != NEVER) {
            Step(1, FRAME);
            EXPECT_FALSE(source->isPlaying());
            // A source that has run out goes back to 0 instead of staying at the clip's end.
            EXPECT_EQ(source->time(), 0.0f);
        }
    }
}

TEST_P(SourceOnEachBackend, ANewPlayReplacesWhatThePlayingClipHadLeft) {
    Engine::AudioSource* source = MakeSource();
    source->SetClip(AudioTesting::Tone("short", 0.5));
    source->Play();
    Step(4, FRAME);

    // The same clip again starts over: 0.5 s from now, not from the first Play.
    source->Play();
    EXPECT_EQ(source->time(), 0.0f);
    // Counted from the first Play the clip would have ended after 4 of these frames. Still playing
    // after 7 shows that the old end was dropped.
    Step(7, FRAME);
    EXPECT_TRUE(source->isPlaying());

    // Another clip: its own length counts, from its own start.
    source->SetClip(AudioTesting::Tone("long", 1.0));
    EXPECT_FALSE(source->isPlaying()) << "changing the clip stops the source";
    source->Play();
    // The one-second clip fills 16 frames, so it plays through the 15th and is over after one
    // more.
    Step(15, FRAME);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip()->name(), "long");
    Step(1, FRAME);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(SourceOnEachBackend, PauseHoldsThePositionAndSettingsApplyFromWhereTheClipIs) {
    Engine::AudioSource* source = MakeSource();
    source->SetClip(AudioTesting::Tone("tone", 1.0));
    source->Play();
    Step(4, FRAME);  // 0.25 s in
    source->Pause();
    // 1.25 s of pause is longer than the 0.75 s of clip still left, so a source that kept counting
    // would have run out.
    Step(20, FRAME);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);

    source->UnPause();
    Step(4, FRAME);  // 0.5 s in
    // The new pitch applies to what is left only. Recomputing the whole clip at pitch 2 would put
    // the position in the wrong place.
    source->SetPitch(2);
    // The remaining 0.5 s of clip at twice the rate: 0.25 s.
    Step(3, FRAME);
    EXPECT_TRUE(source->isPlaying());
    // 0.5 plus three frames of 2/16 s each.
    EXPECT_FLOAT_EQ(source->time(), 0.875f);
    Step(1, FRAME);
    EXPECT_FALSE(source->isPlaying());

    // A clip that has run out stays over: looping it afterwards does not bring it back.
    source->SetLoop(true);
    EXPECT_FALSE(source->isPlaying());

    source->SetLoop(false);
    source->SetPitch(1);
    source->Play();
    // Seeking leaves 0.25 s, which is 4 frames: one before the position is checked and three after
    // it.
    source->SetTime(0.75f);
    Step(1, FRAME);
    EXPECT_FLOAT_EQ(source->time(), 0.75f + static_cast<float>(FRAME));
    Step(3, FRAME);
    EXPECT_FALSE(source->isPlaying());
    source->SetTime(0.5f);
    EXPECT_EQ(source->time(), 0.0f) << "a stopped source does not seek";
}

TEST_P(SourceOnEachBackend, KeepsPlayingThroughAFrozenOrSlowedTimeScale) {
    // The 8 frames hold for each scale. If sound followed scaled time, scale 0 would never end,
    // 0.25 would take 32 frames and 3 would finish within 3.
    for (float scale : {0.0f, 0.25f, 3.0f}) {
        SCOPED_TRACE(scale);
        ResetEngine();
        // Set after the reset, so that the reset cannot undo it.
        Engine::Time::SetTimeScale(scale);
        Engine::AudioSource* source = MakeSource();
        source->SetClip(AudioTesting::Tone("tone", 0.5));
        source->Play();
        Step(7, FRAME);
        EXPECT_TRUE(source->isPlaying());
        Step(1, FRAME);
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_P(SourceOnEachBackend, SurvivesTheDeviceClosingUnderAPlayingSource) {
    Engine::AudioSource* source = MakeSource();
    source->SetClip(AudioTesting::Tone("tone", 0.5));
    source->SetLoop(true);
    source->Play();
    Step(2, FRAME);
    // Audio goes away while the source is in the middle of playing. Every call after this has to
    // work on the source's own state, without relying on what it held in the old backend.
    Engine::Audio::Shutdown();
    source->SetPitch(1.5f);
    source->Pause();
    source->UnPause();
    Step(2, FRAME);
    EXPECT_TRUE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

// Names each run after its backend, so a failure tells which one it was.
INSTANTIATE_TEST_SUITE_P(Backends, SourceOnEachBackend, ::testing::Values(BackendKind::Silent, BackendKind::OpenALNull),
                         [](const auto& info) { return std::string(AudioTesting::BackendKindName(info.param)); });

class AudioSourceTest : public AudioTesting::AudioFixture {};

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsAndADisabledSourceRefusesToPlay) {
    // Plain function pointers are enough because the lambdas capture nothing and are handed the
    // source.
    struct Case {
        const char* what;
        void (*turnOff)(Engine::AudioSource&);
        void (*turnOn)(Engine::AudioSource&);
    };
    // A source can be switched off by its own flag, its object or an object above it, and all
    // three must act alike.
    const std::vector<Case> cases = {
        {"component disabled", [](Engine::AudioSource& s) { s.SetEnabled(false); },
         [](Engine::AudioSource& s) { s.SetEnabled(true); }},
        {"object deactivated", [](Engine::AudioSource& s) { s.gameObject().SetActive(false); },
         [](Engine::AudioSource& s) { s.gameObject().SetActive(true); }},
        {"parent deactivated", [](Engine::AudioSource& s) { s.transform().parent()->gameObject().SetActive(false); },
         [](Engine::AudioSource& s) { s.transform().parent()->gameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEngine();
        // The parent is created for every row, because the last one switches the source off
        // through it.
        Engine::GameObject* parent = Engine::GameObject::Create("Parent");
        Engine::AudioSource* source =
            Engine::GameObject::Create("Speaker", &parent->transform())->AddComponent<Engine::AudioSource>();
        source->SetClip(AudioTesting::Tone("tone", 1.0));
        source->Play();
        c.turnOff(*source);
        // Stopping happens inside the call that switches it off, with no frame in between.
        EXPECT_FALSE(source->isPlaying());

        Testing::LogRecorder log;
        // The refused Play logs one line naming the object, so a silent speaker can be found.
        source->Play();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(log.Count("'Speaker'"), 1);

        c.turnOn(*source);
        EXPECT_FALSE(source->isPlaying()) << "enabling again does not resume";
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnEveryEnable) {
    // Created inactive, so that the clip and the flag are in place before the first enable. On an
    // active object the enable would already have passed when they are set.
    Engine::GameObject* object = Engine::GameObject::Create("Music", nullptr, false);
    Engine::AudioSource* source = object->AddComponent<Engine::AudioSource>();
    source->SetClip(AudioTesting::Tone("tune", 0.5));
    source->SetPlayOnAwake(true);
    EXPECT_FALSE(source->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    Step(4, FRAME);
    // Off and on without a frame between them still counts as a new enable: the clip starts again
    // from 0 instead of going on at 0.25 s.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayWithNothingToPlayIsHarmless) {
    Engine::AudioSource* source = MakeSource();
    {
        // Kept to its own block so that only the Play without a clip is counted.
        Testing::LogRecorder log;
        source->Play();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(log.Count("no clip"), 1);
    }
    source->SetClip(AudioTesting::Tone("long", 1.0));
    source->Play();
    // Looping a clip of no length is the hard case: there is no position to wrap to, and it must
    // not count as playing for ever.
    source->SetClip(AudioTesting::Tone("empty", 0.0));
    source->SetLoop(true);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    Step(1, FRAME);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SettingsReachTheBackendAsTheyChange) {
    UseBackend(BackendKind::Recording);
    Engine::AudioSource* source = MakeSource();
    // Volume does not appear in the recorded Play line, and the later Configure lines show only
    // the value set after it.
    source->SetVolume(0.5f);  // no voice yet: nothing to tell
    source->SetClip(AudioTesting::Tone("first", 1.0));
    // 1.125 is exact in binary, which keeps the recorded text free of rounding digits.
    source->SetPitch(1.125f);
    source->Play();
    // 2 is clamped, so the backend is sent a volume of 1.
    source->SetVolume(2.0f);
    // Changing the clip stops the voice but does not release it, which is why the pitch change
    // that follows is still sent before the second Play.
    source->SetClip(AudioTesting::Tone("second", 1.0));
    source->SetPitch(1.0f);
    source->Play();
    source->Pause();
    source->UnPause();
    source->SetTime(0.5f);
    source->SetLoop(true);
    // Destroying the object must stop the voice and then give it back, in that order, by the end
    // of the next frame.
    Engine::Destroy(&source->gameObject());
    Step(1, FRAME);
    // The whole list is compared, so a call that is repeated, left out or sent in another order
    // fails the test.
    EXPECT_EQ(calls->lines, (std::vector<std::string>{
                                "Play first pitch=1.125 loop=False offset=0",
                                "Configure pitch=1.125 volume=1 loop=False",
                                "Stop",
                                "Configure pitch=1 volume=1 loop=False",
                                "Play second pitch=1 loop=False offset=0",
                                "Pause",
                                "Resume",
                                "Seek 0.5",
                                "Configure pitch=1 volume=1 loop=True",
                                "Stop",
                                "ReleaseVoice",
                            }));
}

}  // namespace
