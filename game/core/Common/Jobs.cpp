#include "game/core/Common/Jobs.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Common {

std::deque<Jobs::Job>& Jobs::Queue() {
    static std::deque<Job> queue;
    return queue;
}

void Jobs::Add(Job job) { Queue().push_back(std::move(job)); }

void Jobs::Add(const Engine::Object* owner, Job job) {
    if (!owner || !job) {
        Add(std::move(job));
        return;
    }
    // Objects are only ever reached through their slot, so a const handle is enough to test life.
    Engine::Ref<Engine::Object> alive(const_cast<Engine::Object*>(owner));
    Add([alive, job = std::move(job)] {
        if (alive.IsAlive()) job();
    });
}

size_t Jobs::Pending() { return Queue().size(); }

void Jobs::ClearForTests() { Queue().clear(); }

void Jobs::OnEnable() { StartRoutine(Drain()); }

Engine::Routine Jobs::Drain() {
    co_await Engine::EndOfFrame{};
    for (;;) {
        auto& queue = Queue();
        if (!queue.empty()) {
            Job job = std::move(queue.front());
            queue.pop_front();
            // A failing job is logged and dropped; it must not stop the queue (the start-up and
            // every floor build go through it).
            if (job) {
                try {
                    job();
                } catch (const std::exception& e) {
                    Engine::Log::Error(std::string("job failed and was dropped: ") + e.what());
                } catch (...) {
                    Engine::Log::Error("job failed and was dropped");
                }
            }
        }
        co_await Engine::EndOfFrame{};
    }
}

}  // namespace Common
