/*
 * Checks triangle lists, keeps the accepted ones and gives them to Bullet as a static triangle
 * shape that reads the arrays in place. Since the triangles are not copied for Bullet, the arrays,
 * the view over them and the shape depend on each other: new arrays go in first, then Rebuild
 * drops the old shape before BuildShape replaces the view.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace Engine {

namespace {

bool Validate(const std::vector<Vector3>& vertices, const std::vector<int32_t>& indices, std::string& problem) {
    if (indices.size() % 3 != 0) {
        problem = std::to_string(indices.size()) + " indices are not whole triangles";
        return false;
    }
    for (int32_t index : indices) {
        // With 4 vertices, indices 0 to 3 pass, while 4 and -1 are refused; Bullet would otherwise
        // read outside the array.
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            problem =
                "index " + std::to_string(index) + " is outside the " + std::to_string(vertices.size()) + " vertices";
            return false;
        }
    }
    for (const Vector3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            problem = "a vertex is not a finite number";
            return false;
        }
    }
    return true;
}

}  // namespace

MeshCollider::MeshCollider() = default;

MeshCollider::MeshCollider(std::vector<Vector3> vertices, std::vector<int32_t> indices) {
    std::string problem;
    // No Rebuild is needed here: the shape is built when the collider is enabled. A refused mesh
    // leaves both arrays empty.
    if (Validate(vertices, indices, problem)) {
        _vertices = std::move(vertices);
        _indices = std::move(indices);
    } else {
        Log::Error("MeshCollider: mesh refused: " + problem);
    }
}

MeshCollider::~MeshCollider() {
    // The shape reads _meshData, which goes before the base class's members do.
    DetachSilently();
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> indices) {
    std::string problem;
    if (!Validate(vertices, indices, problem)) {
        Log::Error("MeshCollider.SetMesh: mesh of '" + gameObject().name() + "' refused: " + problem);
        return false;
    }
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    // Has to follow the two moves at once, since an existing shape still points into the replaced
    // arrays.
    Rebuild();
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 scale) {
    // A null shape keeps the collider out of the world: AttachOwnObject returns early without one.
    if (_indices.empty()) return nullptr;
    static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "vertices are handed to Bullet in place");
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(_indices.size() / 3);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(_indices.data());
    mesh.m_triangleIndexStride = 3 * sizeof(int32_t);
    mesh.m_numVertices = static_cast<int>(_vertices.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(_vertices.data());
    mesh.m_vertexStride = sizeof(Vector3);
    mesh.m_indexType = PHY_INTEGER;
    mesh.m_vertexType = PHY_FLOAT;
    _meshData = std::make_unique<btTriangleIndexVertexArray>();
    _meshData->addIndexedMesh(mesh, PHY_INTEGER);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(_meshData.get(), true);
    // The vertices stay in local units, so a new object scale needs a new shape but no new arrays.
    shape->setLocalScaling(ToBullet(scale));
    return shape;
}

}  // namespace Engine
