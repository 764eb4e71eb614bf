/*
 * Keeps a radius and turns it, with the object's scale, into a Bullet sphere whenever a shape is
 * built.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/PhysicsWorld.h"

namespace Engine {

SphereCollider::SphereCollider(float radius, Vector3 center) : _radius(radius) { SetCenter(center); }

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    Rebuild();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 scale) {
    float largest = std::max(scale.x, std::max(scale.y, scale.z));
    // Radius -0.5 at scale (1, 2, 3) gives 1.5.
    return std::make_unique<btSphereShape>(std::max(std::fabs(_radius) * largest, 0.001f));
}

}  // namespace Engine
