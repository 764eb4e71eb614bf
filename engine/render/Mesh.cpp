/*
 * Holds mesh data on the CPU and builds the six built-in shapes. A Build function fills a Builder,
 * which settles each triangle's winding from its vertex normals, and CreatePrimitive passes the
 * result through the same checked setters that other callers use. Vertices have to come first,
 * since the other setters check their sizes or indices against them. SetVertices and SetTriangles
 * together keep each stored index pointing at an existing vertex, which RecalculateNormals relies
 * on when it indexes without a check. A refused edit logs an error and leaves the mesh as it was.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/internal/GpuResources.h"

namespace Engine {

void Bounds::Encapsulate(Vector3 point) {
    Vector3 lo = min(), hi = max();
    lo = {std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)};
    hi = {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)};
    *this = FromMinMax(lo, hi);
}

void Bounds::Encapsulate(const Bounds& other) {
    // The two opposite corners are enough: a box that holds both holds everything between them.
    Encapsulate(other.min());
    Encapsulate(other.max());
}

// Points exactly on a face count as inside.
bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

namespace {

// Collects a primitive: positions with their outward normals, uvs, and triangles turned so
// that their front faces out.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> triangles;

    uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // Emits the triangle with its corners in the order that puts its front on the side its
    // vertex normals point to.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        // Drops triangles with no real area, such as those at a sphere's poles, where a whole ring
        // shrinks to one point. They would show nothing, and their cross product gives no usable
        // direction for the test below.
        if (face.SqrMagnitude() < 1e-12f) return;
        Vector3 n = normals[a] + normals[b] + normals[c];
        // Swapping two corners reverses the cross product, so callers may pass corners in either
        // order as long as the normals are right.
        if (Vector3::Dot(face, n) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // A flat rectangle facing `normal`, with `up` along its height.
    void Face(Vector3 center, Vector3 normal, Vector3 up, float width, float height) {
        Vector3 right = Vector3::Cross(up, -normal);  // screen right for an eye looking at the face
        Vector3 r = right * (width * 0.5f), u = up * (height * 0.5f);
        // Corners run lower left, upper left, upper right, lower right as seen by that eye. For a
        // normal of -z and up of +y, right is +x, so a is at (-width/2, -height/2) from the
        // centre.
        uint32_t a = Add(center - r - u, normal, {0, 0});
        uint32_t b = Add(center - r + u, normal, {0, 1});
        uint32_t c = Add(center + r + u, normal, {1, 1});
        uint32_t d = Add(center + r - u, normal, {1, 0});
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Joins two rings of `count` vertices each starting at `lower` and `upper`.
    void Band(uint32_t lower, uint32_t upper, int count) {
        // Makes count - 1 quads and does not join the last vertex back to the first. A closed ring
        // therefore has to repeat its first vertex at the end, while an open row, as in
        // BuildPlane, works unchanged.
        for (int j = 0; j + 1 < count; ++j) {
            uint32_t l0 = lower + static_cast<uint32_t>(j), l1 = l0 + 1;
            uint32_t u0 = upper + static_cast<uint32_t>(j), u1 = u0 + 1;
            Triangle(l0, u0, u1);
            Triangle(l0, u1, l1);
        }
    }
};

// A ring has SLICES + 1 = 25 vertices, so Band takes that as its count.
constexpr int SLICES = 24;
// Has to stay even: BuildRoundBody splits the body at ring STACKS / 2, which lies on the equator
// only when the halving is exact (8 of 16 is a quarter turn from the top).
constexpr int STACKS = 16;

// A ring of vertices around the y axis at height y, radius r, with the given normal's vertical
// part; the seam vertex is doubled so the texture wraps once.
uint32_t Ring(Builder& b, float y, float radius, float normalY, float normalRadial, float v) {
    // The index of the ring's first vertex is what Band needs to find the ring again.
    uint32_t first = static_cast<uint32_t>(b.positions.size());
    for (int j = 0; j <= SLICES; ++j) {
        float phi = 2.0f * Mathf::PI * static_cast<float>(j) / SLICES;
        float c = std::cos(phi), s = std::sin(phi);
        b.Add({radius * c, y, radius * s}, Vector3{normalRadial * c, normalY, normalRadial * s}.Normalized(),
              {static_cast<float>(j) / SLICES, v});
    }
    return first;
}

Builder BuildBox() {
    Builder b;
    const std::array<std::pair<Vector3, Vector3>, 6> faces = {{
        {Vector3::Forward(), Vector3::Up()},
        {Vector3::Back(), Vector3::Up()},
        {Vector3::Right(), Vector3::Up()},
        {Vector3::Left(), Vector3::Up()},
        {Vector3::Up(), Vector3::Forward()},
        {Vector3::Down(), Vector3::Back()},
    }};
    // Each face adds four vertices of its own, 24 in all, because corners shared between faces
    // could hold only one normal and the edges would look rounded. Centres lie 0.5 out along the
    // normals, giving a 1 m cube.
    for (auto& [normal, up] : faces) b.Face(normal * 0.5f, normal, up, 1, 1);
    return b;
}

// A sphere of radius 0.5 whose upper half is raised and lower half lowered by `stretch`
// (0: a sphere; 0.5: a capsule 2 m tall).
Builder BuildRoundBody(float stretch) {
    Builder b;
    float height = 1.0f + 2.0f * stretch;
    uint32_t previous = 0;
    bool first = true;
    // Adds ring i, counted from the top pole down, and joins it to the ring above. Texture v
    // follows height, not angle: with stretch 0.5 the height is 2, so the ring at y = 0.5 gets
    // (0.5 + 1) / 2 = 0.75.
    auto addRing = [&](int i, float offset) {
        float theta = Mathf::PI * static_cast<float>(i) / STACKS;
        float y = 0.5f * std::cos(theta) + offset;
        float radius = 0.5f * std::sin(theta);
        uint32_t ring = Ring(b, y, radius, std::cos(theta), std::sin(theta), (y + height * 0.5f) / height);
        // The first ring has nothing above it to join.
        if (!first) b.Band(ring, previous, SLICES + 1);
        previous = ring;
        first = false;
    };
    for (int i = 0; i <= STACKS / 2; ++i) addRing(i, stretch);
    // With a stretch the equator ring is added a second time, lowered, and the band between the
    // two copies is the straight side: for 0.5 it runs from y = 0.5 to y = -0.5. Without a stretch
    // the copies would coincide, so the lower half starts one ring further down, giving 17 rings
    // instead of 18.
    for (int i = STACKS / 2 + (stretch > 0 ? 0 : 1); i <= STACKS; ++i) addRing(i, -stretch);
    return b;
}

Builder BuildCylinder() {
    Builder b;
    // The side's normals point straight outwards (vertical part 0, radial part 1). The body is 2 m
    // tall, from y = -1 to 1, with radius 0.5.
    uint32_t bottom = Ring(b, -1, 0.5f, 0, 1, 0);
    uint32_t top = Ring(b, 1, 0.5f, 0, 1, 1);
    b.Band(bottom, top, SLICES + 1);
    for (float side : {1.0f, -1.0f}) {
        Vector3 n{0, side, 0};
        // The caps get vertices of their own instead of reusing the side's rings, so their normals
        // can point straight up or down and the rim stays a sharp edge.
        uint32_t center = b.Add({0, side, 0}, n, {0.5f, 0.5f});
        uint32_t rim = static_cast<uint32_t>(b.positions.size());
        // The rim repeats its first vertex at the end, so the fan below can use j + 1 without
        // wrapping round.
        for (int j = 0; j <= SLICES; ++j) {
            float phi = 2.0f * Mathf::PI * static_cast<float>(j) / SLICES;
            float c = std::cos(phi), s = std::sin(phi);
            b.Add({0.5f * c, side, 0.5f * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int j = 0; j < SLICES; ++j)
            b.Triangle(center, rim + static_cast<uint32_t>(j), rim + static_cast<uint32_t>(j) + 1);
    }
    return b;
}

Builder BuildPlane() {
    constexpr int CELLS = 10;
    Builder b;
    for (int i = 0; i <= CELLS; ++i) {
        for (int j = 0; j <= CELLS; ++j) {
            // Spans -5 to 5 on x and z, a 10 m square of 11 x 11 = 121 vertices, with the texture
            // stretched once over the whole of it.
            float x = -5.0f + static_cast<float>(j), z = -5.0f + static_cast<float>(i);
            b.Add({x, 0, z}, Vector3::Up(), {(x + 5.0f) / 10.0f, (z + 5.0f) / 10.0f});
        }
    }
    // Row i starts at vertex i * 11, so each pass joins two neighbouring rows into ten cells.
    for (int i = 0; i < CELLS; ++i)
        b.Band(static_cast<uint32_t>(i * (CELLS + 1)), static_cast<uint32_t>((i + 1) * (CELLS + 1)), CELLS + 1);
    return b;
}

Builder BuildQuad() {
    Builder b;
    // One face only, with its front towards -z, so an eye looking along +z sees it with the
    // texture upright.
    b.Face(Vector3::Zero(), Vector3::Back(), Vector3::Up(), 1, 1);
    return b;
}

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return "Box";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    // Reached only by a value outside the enum, for which CreatePrimitive builds an empty mesh.
    return "Mesh";
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
    std::shared_ptr<Mesh> mesh(new Mesh());
    mesh->_name = std::move(name);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    Builder b;
    switch (type) {
        case PrimitiveType::Box:
            b = BuildBox();
            break;
        case PrimitiveType::Sphere:
            b = BuildRoundBody(0);
            break;
        case PrimitiveType::Capsule:
            b = BuildRoundBody(0.5f);
            break;
        case PrimitiveType::Cylinder:
            b = BuildCylinder();
            break;
        case PrimitiveType::Plane:
            b = BuildPlane();
            break;
        case PrimitiveType::Quad:
            b = BuildQuad();
            break;
    }
    auto mesh = Create(PrimitiveName(type));
    // Has to run before the three calls below: against a mesh still without vertices, they would
    // refuse their data.
    mesh->SetVertices(std::move(b.positions));
    mesh->SetNormals(std::move(b.normals));
    mesh->SetUVs(std::move(b.uvs));
    mesh->SetTriangles(std::move(b.triangles));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    // Indexed by the enum's value, so a new PrimitiveType needs a larger array as well as a case
    // in CreatePrimitive.
    static std::array<std::shared_ptr<Mesh>, 6> shared;
    auto& slot = shared[static_cast<size_t>(type)];
    if (!slot) {
        slot = CreatePrimitive(type);
        // Set only once the shape is finished, because from here on Writable turns every setter
        // away. Callers share this one mesh, and a change by one would show up for all of them.
        slot->_readOnly = true;
    }
    return slot;
}

bool Mesh::Writable() const {
    if (_readOnly) {
        Log::Error(
            "mesh '" + _name +
            "' is a shared built-in shape and cannot be changed; use Mesh::CreatePrimitive for a copy of your own");
        return false;
    }
    return true;
}

bool Mesh::SetVertices(std::vector<Vector3> vertices) {
    if (!Writable()) return false;
    // Checks the triangles already stored against the new count before anything is replaced. A
    // mesh whose triangles use index 23 needs at least 24 vertices, so a list of 20 is refused.
    for (auto& sub : _submeshes) {
        for (uint32_t index : sub) {
            if (index >= vertices.size()) {
                Log::Error("mesh '" + _name + "': " + std::to_string(vertices.size()) +
                           " vertices are fewer than the triangles use; Clear() the mesh before giving it fewer");
                return false;
            }
        }
    }
    _vertices = std::move(vertices);
    // Bounds depend on positions alone, so this is the one setter that has to refresh them.
    RecalculateBounds();
    Touch();
    return true;
}

namespace {
template <class T>
bool AttributeFits(const std::string& mesh, const char* what, const std::vector<T>& values, size_t vertexCount) {
    // An empty list is accepted for any vertex count, which is how an attribute is taken off the
    // mesh.
    if (values.empty() || values.size() == vertexCount) return true;
    Log::Error("mesh '" + mesh + "': " + std::to_string(values.size()) + " " + what + " for " +
               std::to_string(vertexCount) + " vertices (give one per vertex, or none)");
    return false;
}
}  // namespace

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    if (!Writable() || !AttributeFits(_name, "normals", normals, _vertices.size())) return false;
    _normals = std::move(normals);
    Touch();
    return true;
}

bool Mesh::SetUVs(std::vector<Vector2> uvs) {
    if (!Writable() || !AttributeFits(_name, "texture coordinates", uvs, _vertices.size())) return false;
    _uvs = std::move(uvs);
    Touch();
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (!Writable() || !AttributeFits(_name, "colours", colors, _vertices.size())) return false;
    _colors.resize(colors.size());
    // Only the packed 32-bit form is kept, the same one the other overload takes directly.
    std::transform(colors.begin(), colors.end(), _colors.begin(), [](Color c) { return c.ToRgba32(); });
    Touch();
    return true;
}

bool Mesh::SetColors(std::vector<uint32_t> rgba) {
    if (!Writable() || !AttributeFits(_name, "colours", rgba, _vertices.size())) return false;
    _colors = std::move(rgba);
    Touch();
    return true;
}

// Replaces the sub-mesh's whole list, but only after every check has passed, so a bad index late
// in the list cannot leave it half changed.
bool Mesh::SetTriangles(std::vector<uint32_t> triangles, int submesh) {
    if (!Writable()) return false;
    if (submesh < 0 || submesh >= subMeshCount()) {
        Log::Error("mesh '" + _name + "': sub-mesh " + std::to_string(submesh) +
                   " does not exist (SetSubMeshCount first)");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("mesh '" + _name + "': " + std::to_string(triangles.size()) +
                   " triangle indices is not a multiple of 3");
        return false;
    }
    for (uint32_t index : triangles) {
        if (index >= _vertices.size()) {
            Log::Error("mesh '" + _name + "': triangle index " + std::to_string(index) + " is past the " +
                       std::to_string(_vertices.size()) + " vertices");
            return false;
        }
    }
    _submeshes[static_cast<size_t>(submesh)] = std::move(triangles);
    Touch();
    return true;
}

bool Mesh::SetTriangles(const std::vector<int>& triangles, int submesh) {
    std::vector<uint32_t> indices;
    indices.reserve(triangles.size());
    for (int index : triangles) {
        // Has to be caught before the cast, which would turn -1 into 4294967295 and make the error
        // message misleading.
        if (index < 0) {
            Log::Error("mesh '" + _name + "': negative triangle index " + std::to_string(index));
            return false;
        }
        indices.push_back(static_cast<uint32_t>(index));
    }
    // The moved vector of unsigned indices selects the other overload, which does the remaining
    // checks, including the one for read-only meshes.
    return SetTriangles(std::move(indices), submesh);
}

void Mesh::SetSubMeshCount(int count) {
    if (!Writable()) return;
    // Keeps at least one sub-mesh, so a count of 0 or less acts as 1. Growing adds empty
    // sub-meshes at the end; shrinking drops the last ones with their triangles.
    _submeshes.resize(static_cast<size_t>(std::max(1, count)));
    Touch();
}

void Mesh::Clear() {
    if (!Writable()) return;
    _vertices.clear();
    _normals.clear();
    _uvs.clear();
    _colors.clear();
    // Leaves one empty sub-mesh, so sub-mesh 0 can be filled again without calling
    // SetSubMeshCount.
    _submeshes.assign(1, {});
    _bounds = Bounds();
    Touch();
}

const std::vector<uint32_t>& Mesh::triangles(int submesh) const {
    // Static, so the reference returned for a sub-mesh that does not exist stays valid. A
    // reference to a real one points into the mesh and should not be kept across SetSubMeshCount
    // or Clear.
    static const std::vector<uint32_t> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return _submeshes[static_cast<size_t>(submesh)];
}

void Mesh::RecalculateNormals() {
    if (!Writable()) return;
    std::vector<Vector3> normals(_vertices.size());
    // Sums over all sub-meshes before normalizing, so a vertex shared between two of them is
    // shaded smoothly across the join. A hard edge needs separate vertices at the same position.
    for (auto& sub : _submeshes) {
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            uint32_t a = sub[t], b = sub[t + 1], c = sub[t + 2];
            // The cross product's length is twice the triangle's area: larger faces weigh more.
            Vector3 face = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
    }
    for (auto& n : normals) {
        // Not Vector3::Normalized, which rounds short vectors to zero: a millimetre-sized
        // triangle still has a direction.
        float m = n.Magnitude();
        // A vertex whose faces cancel out has no direction; it gets a zero normal instead of a
        // division by zero.
        n = m > 0 ? n / m : Vector3::Zero();
    }
    _normals = std::move(normals);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starts from a real vertex, not from zero, which would pull the origin into the box: a mesh
    // spanning x = 2 to 5 has to keep 2 as its minimum.
    Vector3 lo = _vertices[0], hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    _bounds = Bounds::FromMinMax(lo, hi);
}

Mesh::~Mesh() {
    // Names of GL objects mean something only within their context, so the context is passed along
    // with each of them.
    Gpu::Release(gpuContext, Gpu::Kind::VertexArray, gpuVertexArray);
    Gpu::Release(gpuContext, Gpu::Kind::Buffer, gpuVertexBuffer);
    Gpu::Release(gpuContext, Gpu::Kind::Buffer, gpuIndexBuffer);
}

}  // namespace Engine
