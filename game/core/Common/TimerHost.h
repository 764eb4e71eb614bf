// The named-timer operations shared by TimerBehaviour and RunnerTimerBehaviour, over the
// component base each of them needs.
#pragma once

#include "game/core/Common/TimerTable.h"

namespace Common {

template <class Base>
class TimerHost : public Base {
public:
    void AddTimerAction(const std::string& id, std::function<void(float)> action, std::function<void()> finalAction,
                        float time, bool loop = false, std::function<void()> startAction = nullptr) {
        _timers.AddTimerAction(id, std::move(action), std::move(finalAction), time, loop, std::move(startAction));
    }
    void AddTimerAction(TimerActionArgs args) { _timers.AddTimerAction(std::move(args)); }
    void ExecuteAction(const std::string& id) { _timers.ExecuteAction(id); }
    void StopAction(const std::string& id) { _timers.StopAction(id); }
    float TimerTimeLeft(const std::string& id) const { return _timers.TimeLeft(id); }

protected:
    TimerTable _timers;
};

}  // namespace Common
