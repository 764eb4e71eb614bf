#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/PhysicsWorld.h"

namespace Engine {

BoxCollider::BoxCollider(Vector3 size, Vector3 center) : _size(size) { SetCenter(center); }

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    Rebuild();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 scale) {
    constexpr float MIN_HALF = 0.0005f;
    btVector3 half(std::max(std::fabs(_size.x) * scale.x * 0.5f, MIN_HALF),
                   std::max(std::fabs(_size.y) * scale.y * 0.5f, MIN_HALF),
                   std::max(std::fabs(_size.z) * scale.z * 0.5f, MIN_HALF));
    auto shape = std::make_unique<btBoxShape>(half);
    // Bullet rounds a box's edges by its margin, inside the box; thin walls need a thinner one
    // or they would lose their corners altogether.
    float smallest = std::min(half.x(), std::min(half.y(), half.z()));
    shape->setMargin(std::min(static_cast<float>(CONVEX_DISTANCE_MARGIN), smallest * 0.5f));
    return shape;
}

}  // namespace Engine
