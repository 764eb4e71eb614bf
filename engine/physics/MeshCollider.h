// A collider made of triangles: static level geometry such as floors and walls built at run time.
//
// The triangles are static: a Rigidbody never simulates a mesh collider, and two mesh colliders
// never touch each other (a mesh trigger therefore reports only box, sphere, capsule and
// controller shapes). Rays hit both faces of a triangle.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace Engine {

class MeshCollider final : public Collider {
public:
    MeshCollider();
    MeshCollider(std::vector<Vector3> vertices, std::vector<int32_t> indices);
    ~MeshCollider() override;

    // Vertices in the object's local space (metres) and three indices per triangle. The collider
    // keeps its own copy. Refused, with a log error and the previous mesh kept, when the index
    // count is not a multiple of three, an index is out of range or a value is not finite.
    // An empty mesh takes part in nothing.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> indices);
    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<int32_t>& indices() const { return _indices; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
    bool CanBeSimulated() const override { return false; }

private:
    std::vector<Vector3> _vertices;
    std::vector<int32_t> _indices;
    // Bullet reads the triangles in place from these arrays; they live as long as the shape.
    std::unique_ptr<btTriangleIndexVertexArray> _meshData;
};

}  // namespace Engine
