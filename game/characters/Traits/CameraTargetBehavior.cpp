#include "game/characters/Traits/CameraTargetBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/characters/Traits/CameraBehavior.h"

namespace Traits {

void CameraTargetBehavior::FixedUpdate() {
    const Engine::Vector3 origin = transform().position();
    // Zero (no hit) when the two points are within 1e-5 of each other.
    const Engine::Vector3 direction =
        From ? (From->transform().position() - origin).Normalized() : Engine::Vector3::Zero();
    float distance = DefaultZ;
    bool visible = true;
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(origin, direction, std::fabs(DefaultZ), CAMERA_BLOCK_MASK, hit)) {
        distance = -std::max(hit.distance - WALL_MARGIN, 0.0f);
        visible = hit.distance > HideDistance;
    }
    if (Parent) Parent->SetDistance(distance);
    for (const Engine::Ref<Engine::Renderer>& renderer : RendererList) {
        if (renderer && renderer->enabled() != visible) renderer->SetEnabled(visible);
    }
}

}  // namespace Traits
