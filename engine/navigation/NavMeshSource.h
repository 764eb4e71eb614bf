// World-space geometry gathered for one navigation mesh build: triangles and oriented boxes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class NavMeshSource {
public:
    // A triangle is walkable (if not too steep) when seen from the side where a, b, c run
    // clockwise, the same front face the renderer draws. Non-walkable geometry still blocks, but
    // nothing on it becomes part of the mesh.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable = true);
    // `indices` holds three entries per triangle into `vertices`; entries out of range are
    // skipped with a log error, as is a trailing partial triangle.
    void AddMesh(std::span<const Vector3> vertices, std::span<const int> indices, bool walkable = true);
    // A solid box: `center` and `rotation` in world space, `size` its full edge lengths (metres).
    void AddBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::Identity(), bool walkable = true);

    // An upright box (turned about the vertical axis only), kept whole: the build fills its
    // voxel columns directly, much cheaper than its twelve triangles. Tilted boxes are stored as
    // triangles.
    struct Box {
        Vector3 center;
        // Half edge lengths, metres; x and z along the box's own horizontal axes.
        Vector3 halfSize;
        // The box's x axis in the horizontal plane (unit length): (cos, sin) of its heading.
        float axisX, axisZ;
        bool walkable;
    };

    // An upright box exactly as boxes() holds it (half sizes positive, axis of unit length).
    void AddBox(const Box& box) { _boxes.push_back(box); }

    int triangleCount() const { return static_cast<int>(_walkable.size()); }
    const std::vector<Box>& boxes() const { return _boxes; }
    bool empty() const { return _walkable.empty() && _boxes.empty(); }
    void Clear();

    // Three vertices per triangle, flat: x, y, z of a, then of b, then of c.
    const std::vector<float>& vertices() const { return _vertices; }
    const std::vector<uint8_t>& walkableFlags() const { return _walkable; }

private:
    void Push(Vector3 v);
    std::vector<float> _vertices;
    std::vector<uint8_t> _walkable;
    std::vector<Box> _boxes;
};

}  // namespace Engine
