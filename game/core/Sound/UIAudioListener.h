// Keeps the screens' audio listener on exactly while no scene object brings its own.
//
// It follows AudioListenerRegistry's count events while enabled, and also takes the count as it
// stands when it is enabled: the objects of a fresh scene wake in the order they were made, so a
// scene listener may have registered before this component could hear it.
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
