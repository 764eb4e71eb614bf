#include "game/core/Common/TimerTable.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Common {

void TimerTable::AddTimerAction(const std::string& id, std::function<void(float)> action,
                                std::function<void()> finalAction, float time, bool loop,
                                std::function<void()> startAction) {
    TimerActionArgs args;
    args.id = id;
    args.time = time;
    args.loop = loop;
    args.StartAction = std::move(startAction);
    args.MiddleAction = std::move(action);
    args.FinalAction = std::move(finalAction);
    AddTimerAction(std::move(args));
}

void TimerTable::AddTimerAction(TimerActionArgs args) {
    if (_entries.count(args.id)) {
        Engine::Log::Error("timer '" + args.id + "' is registered twice; the first registration stays");
        return;
    }
    Entry entry;
    entry.fullTime = args.time;
    entry.loop = args.loop;
    entry.startAction = std::move(args.StartAction);
    entry.action = std::move(args.MiddleAction);
    entry.finalAction = std::move(args.FinalAction);
    entry.hasCondition = static_cast<bool>(args.Condition);
    entry.condition = std::move(args.Condition);
    _ids.push_back(args.id);
    _entries.emplace(args.id, std::move(entry));
}

void TimerTable::ExecuteAction(const std::string& id) {
    auto it = _entries.find(id);
    if (it == _entries.end()) {
        Engine::Log::Error("timer '" + id + "' was started but never registered");
        return;
    }
    if (it->second.startAction) it->second.startAction();
    // The start action may have removed the timer.
    it = _entries.find(id);
    if (it != _entries.end()) it->second.timeLeft = it->second.fullTime;
}

void TimerTable::RemoveTimerAction(const std::string& id) {
    _entries.erase(id);
    _ids.erase(std::remove(_ids.begin(), _ids.end(), id), _ids.end());
}

float TimerTable::TimeLeft(const std::string& id) const {
    auto it = _entries.find(id);
    return it == _entries.end() ? 0.0f : it->second.timeLeft;
}

void TimerTable::Tick(float deltaTime) {
    // Walk a copy of the ids: actions are not meant to change the table, but one that does must
    // not break the walk.
    const std::vector<std::string> ids = _ids;
    for (const std::string& id : ids) {
        auto it = _entries.find(id);
        if (it == _entries.end()) continue;
        Entry& e = it->second;
        if (e.timeLeft <= 0.0f) {
            if (e.loop) ExecuteAction(id);
            continue;
        }
        if (e.hasCondition && e.condition && !e.condition()) continue;
        e.timeLeft -= deltaTime;
        if (e.timeLeft <= 0.0f) {
            if (e.finalAction) e.finalAction();
        } else if (e.action) {
            e.action(1.0f - e.timeLeft / e.fullTime);
        }
    }
}

}  // namespace Common
