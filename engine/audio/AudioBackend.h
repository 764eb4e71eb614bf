// The device side of sound: what sources and the listener ask of whatever renders the audio.
//
// Sources keep their own playback state (AudioSource); a backend only makes it heard, so the game
// sees the same state whether the backend is OpenAL or silent. A voice is one source's channel on
// the device, created by the backend on the first Play of that voice id and dropped by
// ReleaseVoice. All calls come from the main thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

class AudioClip;

using VoiceId = uint64_t;

// How a voice sounds. `position` is in world metres (y up, z forward) and counts only when
// `spatial`; a voice that is not spatial plays at the listener, unpanned and unattenuated.
struct VoiceSettings {
    float pitch = 1;   // playback-rate multiplier, 0 and above
    float volume = 1;  // gain, 0..1
    bool loop = false;
    bool spatial = false;
    Vector3 position;
};

// The listener's pose in world space: position in metres, unit forward and up directions.
struct ListenerPose {
    Vector3 position;
    Vector3 forward = Vector3::Forward();
    Vector3 up = Vector3::Up();
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "OpenAL", "silent", ... for logs and tests.
    virtual std::string_view name() const = 0;

    // Starts `clip` on `voice` `offsetSeconds` into it, replacing whatever the voice was playing.
    // `clip` must outlive its use by the voice (until another Play, ReleaseVoice or ReleaseClip).
    virtual void Play(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings, double offsetSeconds) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    // Continues a paused voice where it was paused.
    virtual void Resume(VoiceId voice) = 0;
    virtual void Seek(VoiceId voice, double offsetSeconds) = 0;
    virtual void Configure(VoiceId voice, const VoiceSettings& settings) = 0;
    // The source is gone: stop the voice and free what it holds on the device.
    virtual void ReleaseVoice(VoiceId voice) = 0;
    // The clip with this id is gone: detach it from any voice and free its device buffer.
    virtual void ReleaseClip(uint64_t clipId) = 0;

    virtual void SetListener(const ListenerPose& pose) = 0;
    // 1 while a listener is active, 0 when there is none (nothing is heard then).
    virtual void SetListenerGain(float gain) = 0;

    // False once the output device has gone away (unplugged, server died). Asked once a frame.
    virtual bool IsConnected() { return true; }
};

// Stands in when there is no device or the game runs headless: accepts everything, renders nothing.
class SilentBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "silent"; }
    void Play(VoiceId, const AudioClip&, const VoiceSettings&, double) override {}
    void Stop(VoiceId) override {}
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void Seek(VoiceId, double) override {}
    void Configure(VoiceId, const VoiceSettings&) override {}
    void ReleaseVoice(VoiceId) override {}
    void ReleaseClip(uint64_t) override {}
    void SetListener(const ListenerPose&) override {}
    void SetListenerGain(float) override {}
};

}  // namespace Engine
