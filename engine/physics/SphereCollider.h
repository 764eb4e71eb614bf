// A sphere-shaped collider.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vector3 center = Vector3::Zero());

    // Metres in the object's local space (0.5 by default), scaled by the largest axis of the
    // object's scale; radii under 1 mm are raised to 1 mm.
    float radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;

private:
    float _radius = 0.5f;
};

}  // namespace Engine
