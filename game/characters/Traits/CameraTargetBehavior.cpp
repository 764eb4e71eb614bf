#include "game/characters/Traits/CameraTargetBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/characters/Traits/CameraBehavior.h"

namespace Traits {

// A rig switched off while the camera was close must not leave the character invisible.
void CameraTargetBehavior::OnDisable() {
    for (const Engine::Ref<Engine::Renderer>& renderer : _hidden) {
        if (renderer) renderer->SetEnabled(true);
    }
    _hidden.clear();
}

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
    // Other traits hide these renderers too (Razzy's berry): a close camera hides what is shown, and
    // only what it hid comes back once the camera is clear, so it never shows what another has hidden.
    if (!visible) {
        for (const Engine::Ref<Engine::Renderer>& renderer : RendererList) {
            if (!renderer || !renderer->enabled()) continue;
            renderer->SetEnabled(false);
            _hidden.push_back(renderer);
        }
    } else {
        OnDisable();
    }
}

}  // namespace Traits
