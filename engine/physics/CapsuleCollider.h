// A capsule-shaped collider: a cylinder with a hemisphere at each end, along one local axis.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider final : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Axis direction = Axis::Y, Vector3 center = Vector3::Zero());

    // Metres in the object's local space: the radius (0.5 by default) scales with the larger of
    // the two other axes, the height (2 by default, end to end, hemispheres included) with the
    // capsule's own axis. A height under twice the radius gives a sphere.
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    Axis direction() const { return _direction; }
    void SetDirection(Axis direction);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    Axis _direction = Axis::Y;
};

}  // namespace Engine
