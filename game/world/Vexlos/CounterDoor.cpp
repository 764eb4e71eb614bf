/*
 * Interact checks the counter and starts a countdown, and the fixed step turns the time left into
 * a position. A _time of 0 or less means the door is not moving.
 */
#include "game/world/Vexlos/CounterDoor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Core/CountersController.h"

namespace Vexlos {

void CounterDoor::OnEnable() {
    InteractBehavior::OnEnable();
    OnInteract = [this] {
        if (Core::CountersController::Get(Counter) > 0) Open();
    };
}

void CounterDoor::FixedUpdate() {
    if (_time <= 0) return;
    _time -= Engine::Time::fixedDeltaTime();
    if (_time > 0) {
        // Time left becomes progress: with 0.25 s to go, t is 0.75, three quarters of the way to
        // OpenedPosition.
        const float t = std::clamp(1 - _time / OPEN_TIME, 0.0f, 1.0f);
        transform().SetLocalPosition(ClosedPosition + (OpenedPosition - ClosedPosition) * t);
    } else {
        transform().SetLocalPosition(OpenedPosition);
    }
}

}  // namespace Vexlos
