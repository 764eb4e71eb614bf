// The game's generated clips, as the sound player will load them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

TEST(ContentSounds, EveryClipLoadsAsShortMonoPcmThatIsHeard) {
    struct Expected {
        const char* name;
        double minSeconds;
        double maxSeconds;
    };
    // A click or a snap is over in a blink; the elevator's hum and the strummed chord linger.
    const std::vector<Expected> clips = {
        {"LightsOff", 0.2, 1.0}, {"SlideProjector", 0.3, 1.2}, {"Elevator", 1.0, 2.0},
        {"Crack", 0.1, 0.6},     {"Disc", 0.3, 1.2},           {"Flute", 0.6, 2.0},
        {"Click", 0.01, 0.08},   {"Whoosh", 0.2, 0.8},         {"Snap", 0.05, 0.3},
        {"Hit", 0.1, 0.5},       {"Chord", 0.8, 2.0},          {"Fizz", 0.5, 2.0},
    };
    for (const Expected& e : clips) {
        SCOPED_TRACE(e.name);
        Testing::LogRecorder log;
        Engine::AudioClipPtr clip = Engine::AudioClip::Load(std::string("content/sounds/") + e.name + ".wav");
        ASSERT_TRUE(clip);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);
        int peak = 0;
        for (int16_t s : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 32767 / 2) << "too quiet to hear over the game";
    }
}

}  // namespace
