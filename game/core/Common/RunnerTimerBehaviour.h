// Base that gives a simulation behaviour named countdown timers, ticked by its runner.
#pragma once

#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Common/TimerHost.h"

namespace Common {

class RunnerTimerBehaviour : public TimerHost<IRunnerBehavior> {
public:
    // Subclasses with their own tick override it and call this.
    void RunnerUpdate(float deltaTime) override { _timers.Tick(deltaTime); }
};

}  // namespace Common
