/*
 * Multiplies a small yaw onto the current local rotation, so turns accumulate tick by tick.
 */
#include "game/world/Props/Carousel.h"

#include "engine/core/Transform.h"

namespace Props {

void Carousel::RunnerUpdate(float) {
    transform().SetLocalRotation(transform().localRotation() * Engine::Quaternion::Euler(0, D, 0));
}

}  // namespace Props
