// Base that gives a behaviour named countdown timers, ticked on every fixed step while enabled.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Common/TimerHost.h"

namespace Common {

class TimerBehaviour : public TimerHost<Engine::Component> {
public:
    void RemoveTimerAction(const std::string& id) { _timers.RemoveTimerAction(id); }

protected:
    // Subclasses that need their own fixed step override it and call this.
    void FixedUpdate() override;
};

}  // namespace Common
