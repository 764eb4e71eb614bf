/*
 * Runs the bob as a looping timer around the stored position.
 */
#include "game/world/Props/CarouselHorse.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace Props {

void CarouselHorse::Awake() {
    _origin = transform().localPosition();
    auto rest = [this] { transform().SetLocalPosition(_origin); };
    auto bob = [this](float t) {
        Engine::Vector3 p = _origin;
        // With D_Y = 0.5, t = 0.25 gives +0.5 for Sign 1 and -0.5 for Sign -1; t = 1 returns to
        // the origin, so the loop joins smoothly.
        p.y += D_Y * std::sin(2.0f * Engine::Mathf::PI * t * static_cast<float>(Sign));
        transform().SetLocalPosition(p);
    };
    AddTimerAction(TIMER, bob, rest, TIME, true, rest);
}

}  // namespace Props
