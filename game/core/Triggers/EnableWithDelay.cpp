/*
 * Start schedules one delayed callback that activates the target object.
 */
#include "game/core/Triggers/EnableWithDelay.h"

#include "game/core/Common/Coroutines.h"

namespace Triggers {

void EnableWithDelay::Start() {
    StartRoutine(Common::Coroutines::WithDelay(
        [this] {
            // Target is resolved when the delay ends, not at Start, so an object destroyed in
            // between is skipped.
            if (Engine::GameObject* target = Target.Get()) target->SetActive(true);
        },
        DELAY));
}

}  // namespace Triggers
