#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

// Enabled listeners in the order they were enabled; the last one is heard through. Never freed, so
// that a listener destroyed during static destruction still finds it.
std::vector<AudioListener*>& Enabled() {
    static auto* listeners = new std::vector<AudioListener*>();
    return *listeners;
}

}  // namespace

AudioListener::~AudioListener() {
    // Listeners leave through OnDisable; erasing here as well means a freed one can never be handed
    // out as the active listener, whatever path freed it.
    std::erase(Enabled(), this);
}

AudioListener* AudioListener::active() {
    auto& listeners = Enabled();
    return listeners.empty() ? nullptr : listeners.back();
}

void AudioListener::Apply(AudioListener* listener) {
    // A listener alone never opens the device: the backend, once chosen, asks for the active one.
    AudioBackend* backend = Audio::CurrentBackend();
    if (!backend) return;
    if (!listener) {
        backend->SetListenerGain(0);
        return;
    }
    const Transform& t = listener->transform();
    backend->SetListener(ListenerPose{t.position(), t.forward(), t.up()});
    backend->SetListenerGain(1);
}

void AudioListener::OnEnable() {
    auto& listeners = Enabled();
    std::erase(listeners, this);
    listeners.push_back(this);
    Apply(this);
}

void AudioListener::OnDisable() {
    auto& listeners = Enabled();
    const bool wasActive = active() == this;
    std::erase(listeners, this);
    if (wasActive) Apply(active());
}

void AudioListener::LateUpdate() {
    if (!isActive() || !Audio::CurrentBackend()) return;
    const Transform& t = transform();
    Audio::Backend().SetListener(ListenerPose{t.position(), t.forward(), t.up()});
}

}  // namespace Engine
