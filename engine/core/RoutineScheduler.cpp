/*
 * Keeps the started routines in one list and steps them when the frame loop runs a phase. Start
 * runs the first step at once; a wait reached in a step calls Suspend, which records its kind,
 * time and phase serial on the task, and RunPhase later picks the tasks whose wait is due. Ending
 * a routine only marks it dead; Sweep destroys the frames once no routine is running.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace Engine {

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto task = std::make_unique<RoutineTask>();
    RoutineTask* raw = task.get();
    raw->id = _nextId++;
    raw->owner = owner;
    raw->top = routine.Release();
    raw->leaf = raw->top;
    // The link and the list entry must exist before the first step runs, since that step may
    // already wait, start another routine or stop itself.
    raw->top.promise().task = raw;
    owner->_routineCount++;
    _tasks.push_back(std::move(task));
    Resume(raw);
    return RoutineHandle{raw->id};
}

void RoutineScheduler::Suspend(RoutineTask* task, WaitKind kind, double seconds, std::function<bool()> condition) {
    if (!task) return;
    task->kind = kind;
    task->until = Time::timeAsDouble() + seconds;
    task->condition = std::move(condition);
    task->frame = Time::frameCount();
    // If phase 7 is running, a wait begun now carries 7 and is skipped by 7 >= 7; phase 8 is the
    // first that can resume it.
    task->serial = _phaseSerial;
}

void RoutineScheduler::Resume(RoutineTask* task) {
    task->kind = WaitKind::None;
    // A step can start another routine, which resumes inside it, so the outer task is put back
    // afterwards and Sweep stays blocked until the outermost step returns.
    RoutineTask* previous = _running;
    _running = task;
    task->leaf.resume();
    _running = previous;
    if (task->completed || task->top.done()) Kill(task);
}

void RoutineScheduler::Kill(RoutineTask* task) {
    // Clearing the owner keeps a second Kill from lowering its routine count twice, as when a
    // routine stops itself and then finishes.
    if (task->owner) {
        task->owner->_routineCount--;
        task->owner = nullptr;
    }
    task->dead = true;
    task->kind = WaitKind::None;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& t : _tasks) {
        if (t->id == handle.id && !t->dead) {
            Kill(t.get());
            break;
        }
    }
}

void RoutineScheduler::StopAll(Component* owner) {
    for (auto& t : _tasks) {
        if (t->owner == owner && !t->dead) Kill(t.get());
    }
}

void RoutineScheduler::RunPhase(std::initializer_list<WaitKind> kinds) {
    Sweep();
    const uint64_t serial = ++_phaseSerial;
    const int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    // Routines started during this walk are appended; their waits carry this serial and wait
    // for the next phase, so nothing resumes twice in one phase.
    for (size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask* t = _tasks[i].get();
        if (t->dead || t->kind == WaitKind::None || t->serial >= serial) continue;
        if (std::find(kinds.begin(), kinds.end(), t->kind) == kinds.end()) continue;
        bool due = false;
        switch (t->kind) {
            case WaitKind::NextFrame:
                due = t->frame < frame;
                break;
            // The small tolerance keeps float step sums (0.1 + 0.2...) from costing a frame.
            case WaitKind::Seconds:
                due = now + 1e-6 >= t->until;
                break;
            case WaitKind::Until:
                due = !t->condition || t->condition();
                break;
            case WaitKind::EndOfFrame:
            case WaitKind::AfterFixedStep:
                due = true;
                break;
            case WaitKind::None:
                break;
        }
        // The condition may have stopped this routine (or its owner).
        if (due && !t->dead) Resume(t);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (_running) return;  // never free a frame that is on the stack
    // The dead tasks leave the list before their frames are destroyed, so a destructor that starts
    // or stops routines finds a consistent list.
    std::vector<std::unique_ptr<RoutineTask>> dead;
    auto it = std::stable_partition(_tasks.begin(), _tasks.end(), [](const auto& t) { return !t->dead; });
    for (auto d = it; d != _tasks.end(); ++d) dead.push_back(std::move(*d));
    _tasks.erase(it, _tasks.end());
    // Destroying frames runs the routines' local destructors, which may touch the scheduler.
    for (auto& t : dead) {
        if (t->top) t->top.destroy();
    }
}

void RoutineScheduler::Clear() {
    for (auto& t : _tasks) Kill(t.get());
    Sweep();
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(_tasks.begin(), _tasks.end(), [](const auto& t) { return !t->dead; }));
}

}  // namespace Engine
