// The job queue: heavy steps (start-up, floor generation) spread over frames, at most one queued
// action at the end of each frame. The queue is static, so jobs queued before a Jobs component
// exists, or left over when a scene is replaced, wait for the next scene's component.
#pragma once

#include <deque>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Common {

class Jobs : public Engine::Component {
public:
    using Job = std::function<void()>;

    // Appends `job`; nothing runs at once. Callable at any time on the main thread.
    static void Add(Job job);
    // The same for a job that acts on `owner`: when its turn comes and the owner is gone (destroyed,
    // or its scene replaced), the job does nothing but still uses up its frame, as a null job does,
    // so the jobs after it keep their frames.
    static void Add(const Engine::Object* owner, Job job);
    static size_t Pending();
    // Empties the queue (tests only: the game never clears it).
    static void ClearForTests();

protected:
    void OnEnable() override;

private:
    static std::deque<Job>& Queue();
    Engine::Routine Drain();
};

}  // namespace Common
