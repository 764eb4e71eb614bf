// A room TV's shared state: whether it was ever switched on, and the seconds of its programme left.
// Single-player and networked implementations.
#pragma once

#include "engine/core/Component.h"

namespace Interactable {

class ITVState : public Engine::Component {
public:
    virtual bool GetHasBeenEnabled() = 0;
    virtual void SetHasBeenEnabled(bool value) = 0;
    virtual float GetEnableTime() = 0;
    virtual void SetEnableTime(float value) = 0;
};

}  // namespace Interactable
