#include "engine/audio/Audio.h"

#include <string>
#include <utility>

#include "engine/audio/internal/OpenALBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    bool headless = false;
    int64_t checkedFrame = -1;
};

// Never freed: clips and sources may be released during static destruction, after a function-local
// state would already be gone.
AudioState& State() {
    static AudioState* state = new AudioState();
    return *state;
}

}  // namespace

void Audio::Install(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = State();
    s.backend = std::move(backend);
    s.checkedFrame = Time::frameCount();
    // A listener enabled before any backend existed has not been heard through yet.
    AudioListener::Apply(AudioListener::active());
}

void Audio::SetHeadless(bool headless) {
    AudioState& s = State();
    if (s.headless == headless) return;
    s.headless = headless;
    s.backend.reset();
}

bool Audio::headless() { return State().headless; }

AudioBackend* Audio::CurrentBackend() { return State().backend.get(); }

AudioBackend& Audio::Backend() {
    AudioState& s = State();
    if (!s.backend) {
        if (s.headless) {
            Install(std::make_unique<SilentBackend>());
        } else {
            auto openal = OpenOpenALBackend();
            if (openal.IsOk()) {
                Install(std::move(openal).Value());
            } else {
                Log::Warning("Audio: " + openal.Error() + "; sound is silent");
                Install(std::make_unique<SilentBackend>());
            }
        }
        return *s.backend;
    }
    const int64_t frame = Time::frameCount();
    if (frame != s.checkedFrame) {
        s.checkedFrame = frame;
        if (!s.backend->IsConnected()) {
            // Not reopened: a device that vanished mid-game rarely comes back on its own, and a
            // retry every frame would stall the frame on some drivers.
            Log::Warning("Audio: the output device was lost; sound is silent from now on");
            Install(std::make_unique<SilentBackend>());
        }
    }
    return *s.backend;
}

std::string_view Audio::BackendName() { return Backend().name(); }

void Audio::Shutdown() {
    AudioState& s = State();
    s.backend.reset();
    s.checkedFrame = -1;
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
    State().backend.reset();
    if (backend) Install(std::move(backend));
}

}  // namespace Engine
