/*
 * Turns a radius, an end-to-end height and an axis into a Bullet capsule; setters store before
 * calling Rebuild because BuildShape reads the fields.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/PhysicsWorld.h"

namespace Engine {

CapsuleCollider::CapsuleCollider(float radius, float height, Axis direction, Vector3 center)
    : _radius(radius), _height(height), _direction(direction) {
    SetCenter(center);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    Rebuild();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    Rebuild();
}

void CapsuleCollider::SetDirection(Axis direction) {
    _direction = direction;
    Rebuild();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 scale) {
    const float axes[3] = {scale.x, scale.y, scale.z};
    int along = static_cast<int>(_direction);
    // The modulo wraps to the two other axes: for Y with scale (1, 2, 3), the larger of 3 and 1.
    float across = std::max(axes[(along + 1) % 3], axes[(along + 2) % 3]);
    float radius = std::max(std::fabs(_radius) * across, 0.001f);
    // Bullet's capsule height excludes the hemispheres, so both radii come off: the default size
    // at that scale gives 4 - 2 * 1.5 = 1.
    float cylinder = std::max(std::fabs(_height) * axes[along] - 2.0f * radius, 0.0f);
    switch (_direction) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        case Axis::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

}  // namespace Engine
