// Shared pieces of the audio tests: a backend that records what it is asked, clips made in memory,
// and a world with a chosen backend.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/RecordingAudioBackend.h"

namespace AudioTesting {

using Calls = Testing::AudioCalls;
using RecordingBackend = Testing::RecordingAudioBackend;

// A mono clip of `seconds` at 1000 samples a second: lengths in tests stay exact binary fractions.
inline Engine::AudioClipPtr Tone(std::string name, double seconds) {
    const size_t samples = static_cast<size_t>(seconds * 1000);
    std::vector<int16_t> data(samples);
    for (size_t i = 0; i < samples; ++i) data[i] = static_cast<int16_t>((i % 20 < 10) ? 8000 : -8000);
    return Engine::AudioClip::Create(std::move(name), 1, 1000, std::move(data));
}

// Which backend a test runs on.
enum class BackendKind { Silent, Recording, OpenALNull };

inline const char* BackendKindName(BackendKind kind) {
    switch (kind) {
        case BackendKind::Silent:
            return "Silent";
        case BackendKind::Recording:
            return "Recording";
        case BackendKind::OpenALNull:
            return "OpenALNull";
    }
    return "?";
}

// An engine world with a chosen audio backend, reset around each test.
class AudioFixture : public Testing::EngineFixture {
protected:
    void UseBackend(BackendKind kind) {
        Engine::Audio::Shutdown();
        switch (kind) {
            case BackendKind::Silent:
                Engine::Audio::SetHeadless(true);
                break;
            case BackendKind::Recording:
                Engine::Audio::SetHeadless(true);
                Engine::Audio::UseBackend(std::make_unique<RecordingBackend>(calls));
                break;
            case BackendKind::OpenALNull:
                // OpenAL Soft's null driver renders to nowhere: the real OpenAL path, with no sound
                // card and no noise. Read by the library when it first opens a device.
                setenv("ALSOFT_DRIVERS", "null", 1);
                Engine::Audio::SetHeadless(false);
                if (Engine::Audio::BackendName() != "OpenAL") GTEST_SKIP() << "OpenAL's null driver is not available";
                break;
        }
    }

    void SetUp() override {
        EngineFixture::SetUp();
        UseBackend(BackendKind::Silent);
    }

    // An active object carrying a source.
    static Engine::AudioSource* MakeSource(const std::string& name = "Speaker") {
        return Engine::GameObject::Create(name)->AddComponent<Engine::AudioSource>();
    }

    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
};

}  // namespace AudioTesting
