// Triangle geometry the renderers draw: vertices with normals, texture coordinates and colours,
// split into sub-meshes that take one material each, built in (boxes, spheres, ...) or at run time.
//
// Coordinates are metres in the mesh's own space (y up, z forward). A triangle's front is the
// side from which its corners run clockwise; RecalculateNormals points each normal out of the
// front. Meshes are shared (std::shared_ptr) between the filters that show them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Engine {

// An axis-aligned box: centre and half-size (extents), in metres.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Grows the box to hold `point`.
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(Vector3 point) const;
};

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class Mesh {
public:
    // An empty mesh with one (empty) sub-mesh.
    static std::shared_ptr<Mesh> Create(std::string name = "Mesh");
    // A new mesh of that shape, yours to change. Box: 1 m cube; Sphere: 0.5 m radius; Capsule:
    // 2 m tall along y, 0.5 m radius; Cylinder: 2 m tall, 0.5 m radius; Plane: 10 m square on
    // x-z facing up; Quad: 1 m square on x-y facing -z (towards a camera looking along +z). All
    // centred on the origin.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // One read-only mesh per shape, shared by everything that shows that shape (it is uploaded to
    // the GPU once). Changing it is refused with a log error; take CreatePrimitive for your own.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    bool readOnly() const { return _readOnly; }

    // Replaces the positions and recalculates the bounds. Refused (false, log error) when a
    // triangle refers to a vertex past the new count; Clear() first to rebuild from scratch.
    bool SetVertices(std::vector<Vector3> vertices);
    // Per-vertex attributes: the same length as the vertices, or empty for the defaults (normal
    // up, coordinate (0, 0), colour white). Refused (false, log error) when the length differs.
    bool SetNormals(std::vector<Vector3> normals);
    bool SetUVs(std::vector<Vector2> uvs);
    bool SetColors(std::vector<Color> colors);
    // The same, packed 0xRRGGBBAA as colors() holds them.
    bool SetColors(std::vector<uint32_t> rgba);
    // Indices into the vertices, three per triangle. Refused (false, log error) when the count is
    // not a multiple of 3, an index is out of range, or `submesh` is not below subMeshCount().
    bool SetTriangles(std::vector<uint32_t> triangles, int submesh = 0);
    bool SetTriangles(const std::vector<int>& triangles, int submesh = 0);
    // 1 and above; new sub-meshes are empty, dropped ones lose their triangles.
    void SetSubMeshCount(int count);
    // Drops every vertex, attribute and triangle (keeps one empty sub-mesh).
    void Clear();

    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<Vector3>& normals() const { return _normals; }
    const std::vector<Vector2>& uv() const { return _uvs; }
    // Packed 0xRRGGBBAA, a byte a channel (Color::ToRgba32), the precision the GPU is given them at.
    const std::vector<uint32_t>& colors() const { return _colors; }
    const std::vector<uint32_t>& triangles(int submesh = 0) const;
    int subMeshCount() const { return static_cast<int>(_submeshes.size()); }
    int vertexCount() const { return static_cast<int>(_vertices.size()); }

    // Smooth normals: each vertex gets the area-weighted mean of the face normals of the
    // triangles that use it (vertices shared between faces round the edge between them; give
    // faces their own vertices for hard edges). A vertex no triangle uses gets (0, 0, 0).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return _bounds; }

    // Changes on every edit, so a renderer knows to upload again.
    uint64_t version() const { return _version; }

    ~Mesh();

    // Renderer-owned GPU handles (0 until uploaded), a cache the renderer fills while drawing a
    // const mesh. Not for game code.
    mutable uint32_t gpuVertexArray = 0;
    mutable uint32_t gpuVertexBuffer = 0;
    mutable uint32_t gpuIndexBuffer = 0;
    mutable uint64_t gpuVersion = 0;
    mutable uint32_t gpuContext = 0;

private:
    Mesh() = default;
    bool Writable() const;
    void Touch() { ++_version; }

    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<uint32_t> _colors;
    std::vector<std::vector<uint32_t>> _submeshes{1};
    Bounds _bounds;
    uint64_t _version = 1;
    bool _readOnly = false;
};

}  // namespace Engine
