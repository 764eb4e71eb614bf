// A component that plays one clip at a time, with pitch, volume and looping.
//
// Its playing state is kept here from the frame clock (unscaled seconds at the start of the
// frame), not asked of the device: a clip of length L played at pitch p stops playing L / p
// seconds after Play, with or without a device. A new Play replaces whatever the source was
// playing and starts the clip from its beginning. Disabling the component or deactivating its
// object stops it; Play on a source that is not active and enabled is refused with a warning.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    // The clip Play starts; null for none. Giving another clip stops the source.
    const AudioClipPtr& clip() const { return _clip; }
    void SetClip(AudioClipPtr clip);

    // Starts the clip from its beginning, cutting off whatever was playing. Nothing plays without
    // a clip; a clip of no samples is over at once.
    void Play();
    // Stops and rewinds.
    void Stop();
    // Holds the playback position; isPlaying is false until UnPause.
    void Pause();
    void UnPause();

    // True from Play until the clip has run out (never, while looping), Stop, Pause or disable.
    bool isPlaying() const;
    bool isPaused() const { return _state == State::Paused; }

    // Playback-rate multiplier: 1 is the clip's own rate, 2 an octave up and twice as fast.
    // 0 and above; negative values are taken as 0 (the clip holds still).
    float pitch() const { return _settings.pitch; }
    void SetPitch(float pitch);
    // Gain, 0..1 (values outside are clamped).
    float volume() const { return _settings.volume; }
    void SetVolume(float volume);
    bool loop() const { return _settings.loop; }
    void SetLoop(bool loop);
    // Played at the object's position in the world when true; unpanned at the listener when false
    // (the default, for interface and music sounds).
    bool spatial() const { return _settings.spatial; }
    void SetSpatial(bool spatial);
    // Plays the clip each time the component is enabled (its object built active counts). Off by
    // default.
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    // Seconds into the clip (clip time, so it runs at pitch times real time); 0 when stopped.
    float time() const;
    // Moves a playing or paused source to `seconds` into its clip (clamped to the clip); ignored when
    // stopped, as Play always starts from the beginning.
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    enum class State { Stopped, Playing, Paused };

    // Clip seconds reached now, not wrapped or clamped.
    double RawPosition() const;
    // Turns a clip that has run out into the stopped state, so a later setting change cannot
    // bring it back, and folds the elapsed time into `_position` under the current pitch.
    void Settle();
    void SendSettings();
    double Length() const;

    AudioClipPtr _clip;
    VoiceSettings _settings;
    bool _playOnAwake = false;
    State _state = State::Stopped;
    // Clip seconds at `_anchor`, the unscaled time it was last settled.
    double _position = 0;
    double _anchor = 0;
    VoiceId _voice;
    bool _voiced = false;  // the backend has been sent a Play for this voice
};

}  // namespace Engine
