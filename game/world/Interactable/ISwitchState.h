// The light switch's shared state: the seconds of darkness left. Zero or below means the lights are
// on. Single-player and networked implementations; writing it switches the floor's lights.
#pragma once

#include "engine/core/Component.h"

namespace Interactable {

class ISwitchState : public Engine::Component {
public:
    virtual float GetLightsOffTime() = 0;
    virtual void SetLightsOffTime(float value) = 0;
};

}  // namespace Interactable
