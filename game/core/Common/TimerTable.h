// Named countdown timers with start, per-tick and final actions, looping and a pause condition:
// the table behind TimerBehaviour (fixed step) and RunnerTimerBehaviour (simulation tick).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Common/TimerActionArgs.h"

namespace Common {

class TimerTable {
public:
    // A duplicate id is refused with a log error; the first registration stays.
    void AddTimerAction(const std::string& id, std::function<void(float)> action, std::function<void()> finalAction,
                        float time, bool loop, std::function<void()> startAction);
    void AddTimerAction(TimerActionArgs args);
    // Runs the start action, then sets the time left to the full length. Unknown ids are refused
    // with a log error.
    void ExecuteAction(const std::string& id);
    // Ends a running timer where it stands, running none of its actions (a looping one starts again on
    // its next tick); idle or unknown ids are let be.
    void StopAction(const std::string& id);
    // Also from inside one of the timer's own actions: the running action finishes safely and the
    // timer runs nothing more.
    void RemoveTimerAction(const std::string& id);
    // One tick of `deltaTime` seconds over every timer, in registration order.
    void Tick(float deltaTime);

    bool Has(const std::string& id) const { return _entries.count(id) > 0; }
    // Seconds left; 0 when idle, finished or unknown.
    float TimeLeft(const std::string& id) const;

private:
    struct Entry {
        float fullTime = 0;
        float timeLeft = 0;
        bool loop = false;
        std::function<void()> startAction;
        std::function<void(float)> action;
        std::function<void()> finalAction;
        bool hasCondition = false;
        std::function<bool()> condition;
    };
    // Shared so that an action that removes its own timer is not freed while it runs.
    using EntryPtr = std::shared_ptr<Entry>;
    // The entry registered under `id` now, or null.
    EntryPtr Find(const std::string& id) const;

    std::vector<std::string> _ids;
    std::map<std::string, EntryPtr> _entries;
};

}  // namespace Common
