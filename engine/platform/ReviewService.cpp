/*
 * Answers a review request with a fixed flow value and, on launch, just counts, logs and calls
 * back.
 */
#include "engine/platform/ReviewService.h"

#include "engine/core/Log.h"

namespace Engine {
namespace {

int& LaunchCount() {
    static int count = 0;
    return count;
}

}  // namespace

void ReviewService::RequestReviewFlow(std::function<void(Result<ReviewInfo>)> done) {
    if (done) done(Result<ReviewInfo>::Success(ReviewInfo{"desktop"}));
}

void ReviewService::LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) {
    (void)info;
    // Counted before done runs, so a callback that reads Launches already sees this launch.
    ++LaunchCount();
    Log::Info("Review: a rating was asked for; this desktop has no in-app review, so nothing opens");
    if (done) done();
}

int ReviewService::Launches() { return LaunchCount(); }

void ReviewService::Reset() { LaunchCount() = 0; }

}  // namespace Engine
