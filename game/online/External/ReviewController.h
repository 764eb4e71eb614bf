// The in-app review request: asks the platform to offer the player a rating.
//
// There is no platform review flow yet, so the request ends at once, silently, as a request that
// the platform refused would. Each request is counted, so that who asks, and when, can be seen.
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
