// Builds the ground guide ribbon that leads new players along a list of points.
//
// For now the guide object is made without its meshes: callers get the object they own and
// destroy, and nothing shows on the ground yet.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Material;
class Transform;
}  // namespace Engine

namespace Guide {

class GuideRenderer {
public:
    GuideRenderer() = delete;

    // A new object "GuideMesh", made at the world origin and put under `parent` (may be null)
    // keeping that pose, for a ribbon through the world points `points` drawn with `material`.
    // The caller owns it and destroys it to remove the guide.
    static Engine::GameObject* Render(const std::vector<Engine::Vector3>& points, Engine::Transform* parent,
                                      std::shared_ptr<Engine::Material> material);
};

}  // namespace Guide
