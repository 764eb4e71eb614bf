#include "game/characters/Traits/CameraTargetBehavior.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/characters/Traits/CameraBehavior.h"

namespace Traits {

namespace {

constexpr float MIN_DIRECTION = 0.00001f;

}  // namespace

void CameraTargetBehavior::FixedUpdate() {
    const Engine::Vector3 origin = transform().position();
    Engine::Vector3 direction;
    if (From) {
        direction = From->transform().position() - origin;
        const float length = direction.Magnitude();
        direction = length > MIN_DIRECTION ? direction / length : Engine::Vector3::Zero();
    }
    float distance = DefaultZ;
    bool visible = true;
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(origin, direction, std::fabs(DefaultZ), CAMERA_BLOCK_MASK, hit)) {
        distance = -hit.distance;
        visible = hit.distance > HideDistance;
    }
    if (Parent) Parent->SetDistance(distance);
    for (const Engine::Ref<Engine::Renderer>& renderer : RendererList) {
        if (renderer && renderer->enabled() != visible) renderer->SetEnabled(visible);
    }
}

}  // namespace Traits
