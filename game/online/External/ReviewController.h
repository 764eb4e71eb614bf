// The in-app review request: asks the platform to offer the player a rating.
//
// There is no platform review flow yet, so the request ends at once, silently, as a request that
// the platform refused would.
#pragma once

#include "engine/core/Routine.h"

namespace External {

class ReviewController {
public:
    ReviewController() = delete;

    // A routine for the caller to start on one of its own components.
    static Engine::Routine RequestReview();
};

}  // namespace External
