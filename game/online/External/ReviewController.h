// The in-app review request: asks the platform to offer the player a rating.
//
// The routine requests the device's review flow, waits for the request, and launches the flow with
// what the request gave; a request that fails ends it silently. Whether a dialog shows is the
// device's decision (a desktop shows none and says so in the log). Each request is counted, so
// that who asks, and when, can be seen.
#pragma once

#include "engine/core/Routine.h"

namespace External {

class ReviewController {
public:
    ReviewController() = delete;

    // A routine for the caller to start on one of its own components; it counts once it runs.
    static Engine::Routine RequestReview();

    // Review flows requested in this process so far.
    static int Requests();
    // Tests: back to none requested.
    static void ResetForTests();

private:
    static int& RequestCount();
};

}  // namespace External
