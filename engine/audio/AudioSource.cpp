/*
 * Keeps a source's playback state by arithmetic on the frame clock and mirrors each change to the
 * backend. While playing, the position is a stored offset plus the time since an anchor, scaled by
 * pitch; Settle folds that into the offset before anything that would alter the calculation.
 * Methods update their own state first and then tell the backend, which knows the voice from the
 * first Play that reaches it. LateUpdate resends the settings of a spatial source that is playing,
 * so its sound follows the object.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

VoiceId NextVoiceId() {
    static VoiceId next = 1;
    return next++;
}

double Now() { return Time::unscaledTime(); }

// The backend to tell about a voice it already has; null when none has been chosen since (a new
// backend starts without the voice, so stopping or moving it there would only open a device).
AudioBackend* Chosen() { return Audio::CurrentBackend() ? &Audio::Backend() : nullptr; }

}  // namespace

AudioSource::AudioSource() : _voice(NextVoiceId()) {}

// Uses the current backend as it is, so destroying a source does not open a device.
AudioSource::~AudioSource() {
    if (_voiced) {
        if (AudioBackend* backend = Audio::CurrentBackend()) backend->ReleaseVoice(_voice);
    }
}

double AudioSource::Length() const { return _clip ? _clip->lengthSeconds() : 0.0; }

// With `_position` 2, 3 seconds since the anchor and pitch 1.5, this gives 2 + 3 * 1.5 = 6.5. It
// may exceed the clip's length, so callers wrap or compare it themselves.
double AudioSource::RawPosition() const {
    if (_state != State::Playing) return _position;
    return _position + (Now() - _anchor) * static_cast<double>(_settings.pitch);
}

void AudioSource::Settle() {
    if (_state != State::Playing) return;
    const double length = Length();
    const double raw = RawPosition();
    if (length <= 0 || (!_settings.loop && raw >= length)) {
        _state = State::Stopped;
        _position = 0;
    } else {
        // A loop of 3 seconds at raw position 7.5 settles at 1.5.
        _position = _settings.loop ? std::fmod(raw, length) : raw;
    }
    _anchor = Now();
}

// Works the end out afresh, because `_state` can remain Playing after the clip has run out, until
// something calls Settle.
bool AudioSource::isPlaying() const {
    if (_state != State::Playing) return false;
    const double length = Length();
    if (length <= 0) return false;
    return _settings.loop || RawPosition() < length;
}

float AudioSource::time() const {
    if (_state == State::Stopped) return 0;
    const double length = Length();
    const double raw = RawPosition();
    if (length <= 0) return 0;
    if (_settings.loop) return static_cast<float>(std::fmod(raw, length));
    // A clip that ran out reads as rewound, as it does after Stop.
    return raw < length ? static_cast<float>(raw) : 0.0f;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Giving the same clip again must not interrupt it.
    if (clip == _clip) return;
    // The voice may still hold the old clip's device buffer; stop it before the clip can go away.
    if (_state != State::Stopped) Stop();
    _clip = std::move(clip);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + name() + "': Play ignored, the source is disabled or inactive");
        return;
    }
    if (!_clip) {
        Log::Warning("AudioSource on '" + name() + "': Play with no clip");
        return;
    }
    _position = 0;
    _anchor = Now();
    if (Length() <= 0) {
        // Nothing to hear, but the replaced sound still stops.
        Stop();
        return;
    }
    _state = State::Playing;
    // The stored settings never hold the object's position, so it is filled into a copy at each
    // send.
    VoiceSettings settings = _settings;
    settings.position = transform().position();
    Audio::Backend().Play(_voice, *_clip, settings, 0.0);
    _voiced = true;
}

void AudioSource::Stop() {
    _state = State::Stopped;
    _position = 0;
    if (AudioBackend* backend = _voiced ? Chosen() : nullptr) backend->Stop(_voice);
}

void AudioSource::Pause() {
    // Settling first turns a clip that has already run out into Stopped, so it cannot be paused
    // and then resumed.
    Settle();
    if (_state != State::Playing) return;
    _state = State::Paused;
    if (AudioBackend* backend = Chosen()) backend->Pause(_voice);
}

void AudioSource::UnPause() {
    if (_state != State::Paused) return;
    _state = State::Playing;
    // Restarting the anchor leaves the paused time out: a clip held at 2 seconds for 10 seconds
    // continues from 2.
    _anchor = Now();
    if (AudioBackend* backend = Chosen()) backend->Resume(_voice);
}

void AudioSource::SetTime(float seconds) {
    Settle();
    if (_state == State::Stopped) return;
    const double length = Length();
    // NaN and infinities become 0, since they would otherwise spoil the position arithmetic.
    double target = std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0;
    if (target < 0) target = 0;
    if (target > length) target = length;
    // The end of a loop is its beginning. Without looping, a target equal to the length leaves the
    // source run out, and isPlaying is false at once.
    if (_settings.loop && target >= length) target = 0;
    _position = target;
    _anchor = Now();
    if (AudioBackend* backend = Chosen()) backend->Seek(_voice, target);
}

void AudioSource::SetPitch(float pitch) {
    // Must come before the change: 4 seconds played at pitch 1 would otherwise read as 8 once the
    // pitch became 2.
    Settle();
    // The negated test also catches NaN.
    _settings.pitch = !(pitch >= 0) ? 0.0f : pitch;
    SendSettings();
}

void AudioSource::SetVolume(float volume) {
    // Volume has no part in the position, so no Settle is needed. The negated test turns NaN into
    // 0.
    _settings.volume = !(volume >= 0) ? 0.0f : (volume > 1 ? 1.0f : volume);
    SendSettings();
}

void AudioSource::SetLoop(bool loop) {
    // Wraps the position under the old setting. A 3-second loop at raw 7.5 goes on from 1.5 when
    // looping ends, instead of counting as run out.
    Settle();
    _settings.loop = loop;
    SendSettings();
}

void AudioSource::SetSpatial(bool spatial) {
    _settings.spatial = spatial;
    SendSettings();
}

void AudioSource::SendSettings() {
    // Before the first Play the backend has no such voice; that Play will carry the settings.
    if (!_voiced) return;
    VoiceSettings settings = _settings;
    settings.position = transform().position();
    if (AudioBackend* backend = Chosen()) backend->Configure(_voice, settings);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    if (_state != State::Stopped) Stop();
}

void AudioSource::LateUpdate() {
    if (_settings.spatial && _voiced && isPlaying()) SendSettings();
}

}  // namespace Engine
