#include "game/online/External/ReviewController.h"

namespace External {

Engine::Routine ReviewController::RequestReview() { co_return; }

}  // namespace External
