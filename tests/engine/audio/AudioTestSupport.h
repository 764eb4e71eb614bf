// Shared pieces of the audio tests: a backend that records what it is asked, a log recorder, and
// clips made in memory.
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

namespace AudioTesting {

// What a RecordingBackend saw; outlives the backend, which the engine owns and may drop.
struct Calls {
    std::vector<std::string> lines;
    Engine::ListenerPose pose;
    float listenerGain = -1;
    bool connected = true;

    void Clear() { lines.clear(); }
};

class RecordingBackend final : public Engine::AudioBackend {
public:
    explicit RecordingBackend(std::shared_ptr<Calls> calls) : _calls(std::move(calls)) {}
    std::string_view name() const override { return "recording"; }
    void Play(Engine::VoiceId, const Engine::AudioClip& clip, const Engine::VoiceSettings& s, double offset) override {
        Add(Engine::Format("Play {0} pitch={1} loop={2} offset={3}", clip.name(), s.pitch, s.loop, offset));
    }
    void Stop(Engine::VoiceId) override { Add("Stop"); }
    void Pause(Engine::VoiceId) override { Add("Pause"); }
    void Resume(Engine::VoiceId) override { Add("Resume"); }
    void Seek(Engine::VoiceId, double offset) override { Add(Engine::Format("Seek {0}", offset)); }
    void Configure(Engine::VoiceId, const Engine::VoiceSettings& s) override {
        Add(Engine::Format("Configure pitch={0} volume={1} loop={2}", s.pitch, s.volume, s.loop));
    }
    void ReleaseVoice(Engine::VoiceId) override { Add("ReleaseVoice"); }
    void ReleaseClip(uint64_t) override {}
    void SetListener(const Engine::ListenerPose& pose) override { _calls->pose = pose; }
    void SetListenerGain(float gain) override { _calls->listenerGain = gain; }
    bool IsConnected() override { return _calls->connected; }

private:
    void Add(std::string line) { _calls->lines.push_back(std::move(line)); }
    std::shared_ptr<Calls> _calls;
};

// Collects warnings and errors written while it lives.
class LogRecorder {
public:
    LogRecorder() {
        _id = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view message) {
            if (level != Engine::LogLevel::Info) lines.emplace_back(message);
        });
    }
    ~LogRecorder() { Engine::Log::RemoveSink(_id); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    int CountContaining(const std::string& text) const {
        int n = 0;
        for (auto& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines;

private:
    int _id = 0;
};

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
        case BackendKind::Silent: return "Silent";
        case BackendKind::Recording: return "Recording";
        case BackendKind::OpenALNull: return "OpenALNull";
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

    void TearDown() override {
        EngineFixture::TearDown();
        Engine::Audio::Shutdown();
        Engine::Audio::SetHeadless(true);
    }

    // An active object carrying a source.
    static Engine::AudioSource* MakeSource(const std::string& name = "Speaker") {
        return Engine::GameObject::Create(name)->AddComponent<Engine::AudioSource>();
    }

    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
};

}  // namespace AudioTesting
