/*
 * Places the object from the camera's own axes; without a camera it stays put.
 */
#include "game/world/Props/HoldBeforeCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Registries/CameraRegistry.h"

namespace Props {

void HoldBeforeCamera::Place() {
    Engine::GameObject* camera = Registries::CameraRegistry::First();
    if (!camera) return;
    const Engine::Transform& eye = camera->transform();
    // An unrotated camera at the origin puts it 1.6 ahead and 0.3 up by default.
    transform().SetPosition(eye.position() + eye.forward() * Distance + eye.up() * Rise);
    transform().LookAt(eye.position());
}

}  // namespace Props
