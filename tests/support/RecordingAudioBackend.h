// An audio backend that writes down what it is asked, for tests that check what reaches the device:
//
//     auto calls = std::make_shared<Testing::AudioCalls>();
//     Engine::Audio::UseBackend(std::make_unique<Testing::RecordingAudioBackend>(calls));
//     ... play ...
//     EXPECT_EQ(calls->lines, (std::vector<std::string>{"Play Click pitch=1 loop=False offset=0"}));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"

namespace Testing {

// What a RecordingAudioBackend saw; outlives the backend, which the engine owns and may drop.
struct AudioCalls {
    std::vector<std::string> lines;
    Engine::ListenerPose pose;
    float listenerGain = -1;  // -1 until a listener is set or muted
    bool connected = true;

    void Clear() { lines.clear(); }
};

class RecordingAudioBackend final : public Engine::AudioBackend {
public:
    explicit RecordingAudioBackend(std::shared_ptr<AudioCalls> calls) : _calls(std::move(calls)) {}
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
    std::shared_ptr<AudioCalls> _calls;
};

}  // namespace Testing
