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
    auto entry = std::make_shared<Entry>();
    entry->fullTime = args.time;
    entry->loop = args.loop;
    entry->startAction = std::move(args.StartAction);
    entry->action = std::move(args.MiddleAction);
    entry->finalAction = std::move(args.FinalAction);
    entry->hasCondition = static_cast<bool>(args.Condition);
    entry->condition = std::move(args.Condition);
    _ids.push_back(args.id);
    _entries.emplace(args.id, std::move(entry));
}

TimerTable::EntryPtr TimerTable::Find(const std::string& id) const {
    auto it = _entries.find(id);
    return it == _entries.end() ? nullptr : it->second;
}

void TimerTable::ExecuteAction(const std::string& id) {
    // Held while the start action runs, which may remove this very timer.
    EntryPtr entry = Find(id);
    if (!entry) {
        Engine::Log::Error("timer '" + id + "' was started but never registered");
        return;
    }
    if (entry->startAction) entry->startAction();
    // The start action may have removed the timer (or registered another under its id).
    if (EntryPtr registered = Find(id)) registered->timeLeft = registered->fullTime;
}

void TimerTable::StopAction(const std::string& id) {
    if (EntryPtr entry = Find(id)) entry->timeLeft = 0;
}

void TimerTable::RemoveTimerAction(const std::string& id) {
    // `id` may live in the entry's own action: done with it before the entry goes.
    _ids.erase(std::remove(_ids.begin(), _ids.end(), id), _ids.end());
    _entries.erase(id);
}

float TimerTable::TimeLeft(const std::string& id) const {
    EntryPtr entry = Find(id);
    return entry ? entry->timeLeft : 0.0f;
}

void TimerTable::Tick(float deltaTime) {
    // Most tables are idle most of the time (no timer running, none looping): a tick then runs
    // nothing, and needs no copy of the ids.
    if (std::none_of(_entries.begin(), _entries.end(),
                     [](const auto& named) { return !(named.second->timeLeft <= 0.0f) || named.second->loop; })) {
        return;
    }
    // Walk a copy of the ids and hold each entry while its actions run: actions are not meant to
    // change the table, but one that does (removing its own timer, say) must neither break the
    // walk nor free itself mid-call.
    const std::vector<std::string> ids = _ids;
    for (const std::string& id : ids) {
        EntryPtr entry = Find(id);
        if (!entry) continue;
        Entry& e = *entry;
        if (e.timeLeft <= 0.0f) {
            if (e.loop) ExecuteAction(id);
            continue;
        }
        if (e.hasCondition && e.condition && !e.condition()) continue;
        if (Find(id) != entry) continue;  // the condition removed its timer
        e.timeLeft -= deltaTime;
        if (e.timeLeft <= 0.0f) {
            if (e.finalAction) e.finalAction();
        } else if (e.action) {
            e.action(1.0f - e.timeLeft / e.fullTime);
        }
    }
}

}  // namespace Common
