// Base that gives a simulation behaviour named countdown timers, ticked by its runner.
#pragma once

#include "game/core/Common/IRunnerBehavior.h"
#include "game/core/Common/TimerTable.h"

namespace Common {

class RunnerTimerBehaviour : public IRunnerBehavior {
public:
    void AddTimerAction(const std::string& id, std::function<void(float)> action, std::function<void()> finalAction,
                        float time, bool loop = false, std::function<void()> startAction = nullptr) {
        _timers.AddTimerAction(id, std::move(action), std::move(finalAction), time, loop, std::move(startAction));
    }
    void AddTimerAction(TimerActionArgs args) { _timers.AddTimerAction(std::move(args)); }
    void ExecuteAction(const std::string& id) { _timers.ExecuteAction(id); }
    float TimerTimeLeft(const std::string& id) const { return _timers.TimeLeft(id); }

    // Subclasses with their own tick override it and call this.
    void RunnerUpdate(float deltaTime) override { _timers.Tick(deltaTime); }

private:
    TimerTable _timers;
};

}  // namespace Common
