// Maps many points of one object's local space to the world at once (internal).
#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Engine {

// A chain of positions, rotations and scales is affine: the images of the origin and of the three
// unit axes hold all of it, so each point costs three multiply-adds instead of a walk up the
// hierarchy.
class LocalToWorld {
public:
    explicit LocalToWorld(const Transform& t)
        : _origin(t.TransformPoint(Vector3::Zero())),
          _x(t.TransformPoint(Vector3::Right()) - _origin),
          _y(t.TransformPoint(Vector3::Up()) - _origin),
          _z(t.TransformPoint(Vector3::Forward()) - _origin) {}

    Vector3 operator()(Vector3 local) const { return _origin + _x * local.x + _y * local.y + _z * local.z; }

    std::vector<Vector3> Points(std::span<const Vector3> local) const {
        std::vector<Vector3> world;
        world.reserve(local.size());
        for (const Vector3& v : local) world.push_back((*this)(v));
        return world;
    }

private:
    Vector3 _origin, _x, _y, _z;
};

}  // namespace Engine
