#include "game/online/External/ReviewController.h"

namespace External {

int& ReviewController::RequestCount() {
    static int count = 0;
    return count;
}

Engine::Routine ReviewController::RequestReview() {
    ++RequestCount();
    co_return;
}

int ReviewController::Requests() { return RequestCount(); }

void ReviewController::ResetForTests() { RequestCount() = 0; }

}  // namespace External
