// The routine scheduler: the world's list of started routines, resumed at their points of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

// One started routine: its outermost coroutine, the innermost one now waiting, and its wait.
struct RoutineTask {
    uint64_t id = 0;
    Component* owner = nullptr;  // valid while the task lives: the owner kills it before it goes
    Routine::Handle top;
    Routine::Handle leaf;
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::function<bool()> condition;
    int64_t frame = 0;
    uint64_t serial = 0;
    bool completed = false;
    bool dead = false;
};

// Steps routines at their points of the frame (see Routine.h). Internal to the world.
class RoutineScheduler {
public:
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    // Resumes the routines whose wait is among `kinds` and was begun before this call.
    void RunPhase(std::initializer_list<WaitKind> kinds);
    void Suspend(RoutineTask* task, WaitKind kind, double seconds, std::function<bool()> condition);
    void Clear();
    size_t Count() const;

private:
    void Resume(RoutineTask* task);
    void Kill(RoutineTask* task);
    void Sweep();
    std::vector<std::unique_ptr<RoutineTask>> _tasks;
    uint64_t _nextId = 1;
    uint64_t _phaseSerial = 0;
    RoutineTask* _running = nullptr;
};

}  // namespace Engine
