/*
 * Sizes a canvas to a camera's view and sets it squarely in front, once per enabling.
 */
#include "game/core/Common/CameraProjector.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Common {

Engine::Vector3 CameraProjector::FillScale(float fovDegrees, float aspect, float distance) {
    // Half the angle spans half the height: 90 degrees at distance 1 gives 2 * tan(45°) = 2, and
    // an aspect of 1.5 makes the width 3.
    const float height = 2.0f * distance * std::tan(fovDegrees * 0.017453292f / 2.0f);
    return {height * aspect, height, 1.0f};
}

void CameraProjector::OnEnable() {
    if (!targetCamera || !canvas) return;
    Engine::Transform& cam = targetCamera->transform();
    Engine::Transform& target = canvas->transform();
    const float d = canvasDistance;
    target.SetPosition(cam.position() + cam.forward() * d);
    target.SetRotation(cam.rotation());
    target.SetLocalScale(FillScale(targetCamera->fieldOfView, targetCamera->aspect(), d));
}

}  // namespace Common
