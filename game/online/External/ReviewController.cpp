/*
 * Runs the platform's review request as a routine of two waits, one for the review information and
 * one for the launched flow to finish. The callbacks write to shared state that the routine polls.
 */
#include "game/online/External/ReviewController.h"

#include <memory>
#include <optional>

#include "engine/platform/ReviewService.h"

namespace External {

int& ReviewController::RequestCount() {
    static int count = 0;
    return count;
}

Engine::Routine ReviewController::RequestReview() {
    ++RequestCount();
    // Kept apart from the routine: an answer after the routine died lands here.
    auto requested = std::make_shared<std::optional<Engine::Result<Engine::ReviewService::ReviewInfo>>>();
    Engine::ReviewService::RequestReviewFlow(
        [requested](Engine::Result<Engine::ReviewService::ReviewInfo> info) { *requested = std::move(info); });
    Engine::WaitUntil answered([requested] { return requested->has_value(); });
    // The answer may already be there, in which case the routine goes on without suspending.
    if (!requested->has_value()) co_await answered;
    if (!(*requested)->IsOk()) co_return;
    // Shared for the same reason as the answer above: the callback may outlive the routine.
    auto launched = std::make_shared<bool>(false);
    Engine::ReviewService::LaunchReviewFlow((*requested)->Value(), [launched] { *launched = true; });
    Engine::WaitUntil done([launched] { return *launched; });
    if (!*launched) co_await done;
}

int ReviewController::Requests() { return RequestCount(); }

void ReviewController::ResetForTests() {
    RequestCount() = 0;
    Engine::ReviewService::Reset();
}

}  // namespace External
