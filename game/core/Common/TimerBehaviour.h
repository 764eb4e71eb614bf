// Base that gives a behaviour named countdown timers, ticked on every fixed step while enabled.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Common/TimerTable.h"

namespace Common {

class TimerBehaviour : public Engine::Component {
public:
    void AddTimerAction(const std::string& id, std::function<void(float)> action, std::function<void()> finalAction,
                        float time, bool loop = false, std::function<void()> startAction = nullptr) {
        _timers.AddTimerAction(id, std::move(action), std::move(finalAction), time, loop, std::move(startAction));
    }
    void AddTimerAction(TimerActionArgs args) { _timers.AddTimerAction(std::move(args)); }
    void ExecuteAction(const std::string& id) { _timers.ExecuteAction(id); }
    void RemoveTimerAction(const std::string& id) { _timers.RemoveTimerAction(id); }
    float TimerTimeLeft(const std::string& id) const { return _timers.TimeLeft(id); }

protected:
    // Subclasses that need their own fixed step override it and call this.
    void FixedUpdate() override;

private:
    TimerTable _timers;
};

}  // namespace Common
