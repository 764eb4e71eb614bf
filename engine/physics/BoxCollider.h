// A box-shaped collider, aligned with its object's axes.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size, Vector3 center = Vector3::Zero());

    // Full edge lengths in the object's local space (metres, scaled with the object; 1 by
    // default). Negative values count as their size; lengths under 1 mm are raised to 1 mm.
    Vector3 size() const { return _size; }
    void SetSize(Vector3 size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;

private:
    Vector3 _size = Vector3::One();
};

}  // namespace Engine
