// Keeps the screens' audio listener on exactly while no scene object brings its own.
#pragma once

#include "engine/audio/AudioListener.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Sound {

class UIAudioListener : public Engine::Component {
public:
    Engine::Ref<Engine::AudioListener> Listener;

    void HandleModify(int count);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Sound
