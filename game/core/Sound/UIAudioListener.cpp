#include "game/core/Sound/UIAudioListener.h"

#include "game/core/Registries/AudioListenerRegistry.h"

namespace Sound {
namespace {

using Registries::AudioListenerRegistry;

// What the registry's next count event would carry: the awake registry's list, or the held one
// while none is awake.
int RegisteredCount() {
    auto& current = AudioListenerRegistry::Current();
    const auto& list = current.IsAlive() ? current->MainList : AudioListenerRegistry::TempList();
    return static_cast<int>(list.size());
}

}  // namespace

void UIAudioListener::OnEnable() {
    AudioListenerRegistry::OnModify().Add(this, &UIAudioListener::HandleModify);
    HandleModify(RegisteredCount());
}

void UIAudioListener::OnDisable() { AudioListenerRegistry::OnModify().Remove(this, &UIAudioListener::HandleModify); }

void UIAudioListener::HandleModify(int count) {
    if (Listener) Listener->SetEnabled(count == 0);
}

}  // namespace Sound
