// The audio folder: clips, sources that play them, the listener they are heard through, and the
// choice of backend that renders them.
//
// It owns decoded clips (AudioClip, from 8/16-bit PCM WAV files), the AudioSource and AudioListener
// components, and one process-wide backend: OpenAL Soft when an output device opens, otherwise a
// silent backend that renders nothing. Playback state (playing, time, end of clip) is kept by each
// source from the frame clock, never read back from the device, so game logic and tests see the same
// behaviour with sound, headless, with no device or after the device is lost.
//
// Limits: clips are held whole in memory (no streaming), sources play one clip at a time, and 3D
// sound is plain distance attenuation and panning with no effects. The device is chosen on the
// first call that needs it and not reopened after it is lost.
//
// Timing: sources measure playback in unscaled time read at the start of the frame, so sounds keep
// playing while the time scale is 0 (a paused game still plays its menu clicks) and a clip started
// in a frame has played 0 s until the next one. Play, Stop and setting changes reach the backend
// at once, from whatever callback makes them; spatial sources and the active listener send their
// positions in LateUpdate. Everything runs on the main thread.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace Engine {

class Audio {
public:
    // Headless runs never open a device. Set by the app before the first sound; changing it later
    // drops the device (voices fall silent until they are played again).
    static void SetHeadless(bool headless);
    static bool headless();

    // The backend in use, chosen on the first call: silent when headless, else OpenAL if a device
    // opens, else silent with one log warning. Checked once a frame for a lost device, which is
    // replaced by the silent backend with one log warning.
    static AudioBackend& Backend();
    // The backend in use, or null while none has been chosen (for code that must not open a device).
    static AudioBackend* CurrentBackend();
    // Name of the backend in use, choosing one if needed: "OpenAL" or "silent".
    static std::string_view BackendName();

    // Closes the device and forgets the backend; the next sound chooses again (app exit, tests).
    static void Shutdown();
    // Puts `backend` in place of the automatic choice until Shutdown (tests use a recording one).
    static void UseBackend(std::unique_ptr<AudioBackend> backend);

private:
    static void Install(std::unique_ptr<AudioBackend> backend);
};

}  // namespace Engine
