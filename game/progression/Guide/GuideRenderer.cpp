#include "game/progression/Guide/GuideRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Guide {

Engine::GameObject* GuideRenderer::Render(const std::vector<Engine::Vector3>& points, Engine::Transform* parent,
                                          std::shared_ptr<Engine::Material> material) {
    (void)points;
    (void)material;
    Engine::GameObject* guide = Engine::GameObject::Create("GuideMesh");
    if (parent) guide->transform().SetParent(parent, true);
    return guide;
}

}  // namespace Guide
