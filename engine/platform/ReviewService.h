// The device's in-app review flow: a request that yields what a launch needs, then the launch,
// which may or may not show a rating dialog (the device decides). A desktop has no such flow: the
// request succeeds, and the launch opens nothing and says so in the log. Answers come from inside
// the calls. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Result.h"

namespace Engine {

class ReviewService {
public:
    struct ReviewInfo {
        std::string flow;  // what the launch is given back
    };

    ReviewService() = delete;

    static void RequestReviewFlow(std::function<void(Result<ReviewInfo>)> done);
    static void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done);
    // Launches so far in this process.
    static int Launches();
    // Tests: none launched.
    static void Reset();
};

}  // namespace Engine
