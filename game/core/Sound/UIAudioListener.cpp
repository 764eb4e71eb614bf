#include "game/core/Sound/UIAudioListener.h"

#include "game/core/Registries/AudioListenerRegistry.h"

namespace Sound {

void UIAudioListener::OnEnable() {
    Registries::AudioListenerRegistry::OnModify().Add(this, &UIAudioListener::HandleModify);
}

void UIAudioListener::OnDisable() {
    Registries::AudioListenerRegistry::OnModify().Remove(this, &UIAudioListener::HandleModify);
}

void UIAudioListener::HandleModify(int count) {
    if (Listener) Listener->SetEnabled(count == 0);
}

}  // namespace Sound
