// Adds its object to the AudioListenerRegistry while enabled.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Registries/AudioListenerRegistry.h"

namespace Registries {

class AudioListenerRegisterBehavior : public Engine::Component {
protected:
    void OnEnable() override { AudioListenerRegistry::Add(&gameObject()); }
    void OnDisable() override { AudioListenerRegistry::Remove(&gameObject()); }
};

}  // namespace Registries
