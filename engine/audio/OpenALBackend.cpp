/*
 * Renders voices through OpenAL, giving each voice id its own source and each clip id one buffer
 * that voices share. Play creates both on demand, while the other voice calls look the voice up
 * and do nothing if it is unknown. Buffers stay cached until ReleaseClip, which first detaches
 * them from the voices using them. Most operations end by reading the OpenAL error state, and each
 * distinct message is logged once. OpenOpenALBackend loads the library, opens the device and makes
 * the context current before the backend object exists.
 */
#include "engine/audio/internal/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <climits>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// OpenAL is right-handed with -z ahead of an unrotated listener; our world is left-handed with +z
// forward. Mirroring z maps one onto the other and keeps left and right where they belong.
void ToAL(Vector3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

class OpenALBackend final : public AudioBackend {
public:
    // Takes ownership of both handles. The context must already be current, as the al* calls in
    // this class act on the current one.
    OpenALBackend(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
        _canTellDisconnect = alcIsExtensionPresent(_device, "ALC_EXT_disconnect") == ALC_TRUE;
    }

    ~OpenALBackend() override {
        // Teardown order matters: sources go before the buffers attached to them, both go while
        // the context is still current, and the context goes before its device.
        for (auto& [id, voice] : _voices) {
            alSourceStop(voice.source);
            alDeleteSources(1, &voice.source);
        }
        for (auto& [id, buffer] : _buffers) alDeleteBuffers(1, &buffer);
        alGetError();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    std::string_view name() const override { return "OpenAL"; }

    void Play(VoiceId id, const AudioClip& clip, const VoiceSettings& settings, double offsetSeconds) override {
        Voice* voice = Acquire(id);
        if (!voice) return;
        // OpenAL refuses to change the buffer of a playing or paused source, so the stop has to
        // come first.
        alSourceStop(voice->source);
        ALuint buffer = BufferFor(clip);
        alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
        // With no buffer the voice is marked as holding no clip, so Seek ignores it and
        // ReleaseClip passes it over.
        voice->clip = buffer ? clip.id() : 0;
        voice->length = clip.lengthSeconds();
        // Applied before the source starts, so its first samples already have the right gain,
        // pitch and position.
        Apply(voice->source, settings);
        if (!buffer) {
            Check("play");
            return;
        }
        // An offset set on a source that is not playing takes effect when alSourcePlay starts it.
        if (offsetSeconds > 0) alSourcef(voice->source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
        alSourcePlay(voice->source);
        Check("play");
    }

    void Stop(VoiceId id) override {
        if (Voice* voice = Find(id)) {
            alSourceStop(voice->source);
            Check("stop");
        }
    }

    void Pause(VoiceId id) override {
        if (Voice* voice = Find(id)) {
            alSourcePause(voice->source);
            Check("pause");
        }
    }

    void Resume(VoiceId id) override {
        Voice* voice = Find(id);
        if (!voice) return;
        // Starts as stopped, so if the query fails nothing is played.
        ALint state = AL_STOPPED;
        alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
        // Playing a stopped source would restart it from the top; only a paused one resumes.
        if (state == AL_PAUSED) alSourcePlay(voice->source);
        Check("resume");
    }

    void Seek(VoiceId id, double offsetSeconds) override {
        Voice* voice = Find(id);
        if (!voice || !voice->clip) return;
        // An offset at or past the end is refused by OpenAL; there is nothing left to hear.
        if (offsetSeconds >= voice->length) {
            alSourceStop(voice->source);
        } else {
            alSourcef(voice->source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds < 0 ? 0 : offsetSeconds));
        }
        Check("seek");
    }

    void Configure(VoiceId id, const VoiceSettings& settings) override {
        if (Voice* voice = Find(id)) {
            Apply(voice->source, settings);
            Check("configure");
        }
    }

    // Deleting the source detaches its buffer. The buffer stays in `_buffers`, as other voices may
    // share it or a later Play may want it.
    void ReleaseVoice(VoiceId id) override {
        auto it = _voices.find(id);
        if (it == _voices.end()) return;
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        _voices.erase(it);
        Check("release a voice");
    }

    // Voices that used the clip keep their sources, ready for another Play.
    void ReleaseClip(uint64_t clipId) override {
        auto it = _buffers.find(clipId);
        if (it == _buffers.end()) return;
        // OpenAL refuses to delete a buffer still attached to a source.
        for (auto& [id, voice] : _voices) {
            if (voice.clip != clipId) continue;
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, 0);
            voice.clip = 0;
        }
        alDeleteBuffers(1, &it->second);
        _buffers.erase(it);
        Check("release a clip");
    }

    void SetListener(const ListenerPose& pose) override {
        ALfloat position[3];
        // OpenAL takes the orientation as six floats, forward and then up, so the up vector is
        // written from index 3.
        ALfloat orientation[6];
        ToAL(pose.position, position);
        ToAL(pose.forward, orientation);
        ToAL(pose.up, orientation + 3);
        alListenerfv(AL_POSITION, position);
        alListenerfv(AL_ORIENTATION, orientation);
        Check("place the listener");
    }

    void SetListenerGain(float gain) override {
        alListenerf(AL_GAIN, gain);
        Check("set the listener gain");
    }

    bool IsConnected() override {
        // Without the extension a lost device cannot be noticed, so the answer is that it is still
        // there.
        if (!_canTellDisconnect) return true;
        // Starts as connected, so a failed query does not count as a disconnection.
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(_device, ALC_CONNECTED, 1, &connected);
        return connected != ALC_FALSE;
    }

private:
    struct Voice {
        ALuint source = 0;
        uint64_t clip = 0;  // id of the clip whose buffer is attached, 0 for none
        // Length of the clip in seconds, copied at Play so that Seek can check an offset without
        // the clip.
        double length = 0;
    };

    // The pointer stays valid while other voices are added, since unordered_map does not move its
    // elements, but not once this voice is erased.
    Voice* Find(VoiceId id) {
        auto it = _voices.find(id);
        return it == _voices.end() ? nullptr : &it->second;
    }

    Voice* Acquire(VoiceId id) {
        if (Voice* voice = Find(id)) return voice;
        // OpenAL holds an error until it is read, so an older one is cleared here to keep it from
        // being taken for a failure of alGenSources.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            // The device has a fixed number of sources; past it a source simply is not heard.
            Report("no OpenAL source is free; a sound stays silent");
            return nullptr;
        }
        return &_voices.emplace(id, Voice{source, 0, 0}).first->second;
    }

    // Returns the cached buffer, or uploads the clip and caches the result. It returns 0 on
    // failure and does not remember that, so the next Play of the clip tries again.
    ALuint BufferFor(const AudioClip& clip) {
        if (auto it = _buffers.find(clip.id()); it != _buffers.end()) return it->second;
        const auto data = clip.data();
        // One second of stereo at 44100 is 88200 samples, or 176400 bytes. OpenAL takes the size
        // as a signed int, hence the upper limit below.
        const size_t bytes = data.size() * sizeof(int16_t);
        if (bytes == 0 || bytes > static_cast<size_t>(INT_MAX)) {
            Report("clip '" + clip.name() + "' cannot be uploaded (" + std::to_string(bytes) + " bytes)");
            return 0;
        }
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                     static_cast<ALsizei>(bytes), clip.frequency());
        // One check covers both calls above, because the first error is kept until read. If no
        // buffer was generated, `buffer` is still 0, and deleting 0 does nothing.
        if (ALenum error = alGetError(); error != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            alGetError();
            Report("clip '" + clip.name() + "' was refused by OpenAL (error " + std::to_string(error) + ")");
            return 0;
        }
        _buffers.emplace(clip.id(), buffer);
        return buffer;
    }

    static void Apply(ALuint source, const VoiceSettings& settings) {
        alSourcef(source, AL_PITCH, settings.pitch);
        alSourcef(source, AL_GAIN, settings.volume);
        alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
        // Both branches set the relative flag and the position, so a voice switched between
        // spatial and not keeps nothing of its former placement.
        if (settings.spatial) {
            ALfloat position[3];
            ToAL(settings.position, position);
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcefv(source, AL_POSITION, position);
        } else {
            // At the listener itself: no panning and no distance attenuation.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0, 0, 0);
        }
    }

    // OpenAL errors here are faults of ours, not of the player's machine: say so once per kind, as
    // a call made every frame would otherwise flood the log.
    void Check(const char* what) {
        // Reading the error also clears it, so the next Check does not report it again.
        ALenum error = alGetError();
        if (error == AL_NO_ERROR) return;
        const char* text = alGetString(error);
        Report(std::string("OpenAL error while trying to ") + what + ": " +
               (text ? std::string(text) : std::to_string(error)));
    }

    // Keyed by the whole text, so the same failure on two differently named clips is logged twice,
    // once for each.
    void Report(const std::string& message) {
        if (_reported.insert(message).second) Log::Error("Audio: " + message);
    }

    ALCdevice* _device;
    ALCcontext* _context;
    bool _canTellDisconnect = false;
    std::unordered_map<VoiceId, Voice> _voices;
    // Keyed by clip id; an entry lasts until ReleaseClip or the destructor.
    std::unordered_map<uint64_t, ALuint> _buffers;
    std::set<std::string> _reported;
};

}  // namespace

// On failure, whatever was opened so far is closed again and the reason is returned; on success
// the backend owns the device and the context.
Result<std::unique_ptr<AudioBackend>> OpenOpenALBackend() {
    using Opened = Result<std::unique_ptr<AudioBackend>>;
    // The library has to be loaded before the first OpenAL call below.
    if (Status loaded = OpenALLibrary().Load(); !loaded.IsOk()) return Opened::Failure(loaded.Error());
    // A null name asks for the system's default output device.
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return Opened::Failure("no output device could be opened");
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        // The context may exist and yet fail to become current, so it is destroyed before its
        // device is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return Opened::Failure("the output device refused a context");
    }
    // Drops any error left from setting up, so that the backend's first check reports its own.
    alGetError();
    return Opened::Success(std::make_unique<OpenALBackend>(device, context));
}

}  // namespace Engine
