#include "game/core/Common/Jobs.h"

namespace Common {

std::deque<Jobs::Job>& Jobs::Queue() {
    static std::deque<Job> queue;
    return queue;
}

void Jobs::Add(Job job) { Queue().push_back(std::move(job)); }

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
            // A job that throws ends this drain (the engine logs it); the queue waits for the next
            // enabling of a Jobs component.
            if (job) job();
        }
        co_await Engine::EndOfFrame{};
    }
}

}  // namespace Common
