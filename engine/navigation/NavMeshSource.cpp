/*
 * Gathers one build's geometry into three arrays: corner floats, walkable flags and whole upright
 * boxes. AddTriangle and AddMesh keep the first two in step, so triangle n owns floats 9n to 9n +
 * 8 and flag n. AddBox keeps a box whole or breaks it into twelve triangles, depending on its
 * tilt.
 */
#include "engine/navigation/NavMeshSource.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Engine {

void NavMeshSource::Push(Vector3 v) {
    _vertices.push_back(v.x);
    _vertices.push_back(v.y);
    _vertices.push_back(v.z);
}

void NavMeshSource::AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable) {
    Push(a);
    Push(b);
    Push(c);
    _walkable.push_back(walkable ? 1 : 0);
}

void NavMeshSource::AddMesh(std::span<const Vector3> vertices, std::span<const int> indices, bool walkable) {
    if (indices.size() % 3 != 0) {
        Log::Error(
            Format("NavMeshSource.AddMesh: {0} indices is not a whole number of triangles; the last {1} "
                   "are ignored",
                   indices.size(), indices.size() % 3));
    }
    const int count = static_cast<int>(vertices.size());
    int skipped = 0;
    // Written in place: meshes of floors and furniture run to thousands of triangles per build.
    const size_t triangles = indices.size() / 3;
    size_t v = _vertices.size(), w = _walkable.size();
    // Room for every triangle is made first and cut back below: 4 triangles with 1 skipped grow
    // the arrays by 36 floats and 4 flags, then leave 27 and 3.
    _vertices.resize(v + triangles * 9);
    _walkable.resize(w + triangles, walkable ? 1 : 0);
    float* out = _vertices.data() + v;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++skipped;
            continue;
        }
        for (int corner : {a, b, c}) {
            const Vector3& p = vertices[static_cast<size_t>(corner)];
            *out++ = p.x;
            *out++ = p.y;
            *out++ = p.z;
        }
    }
    _vertices.resize(static_cast<size_t>(out - _vertices.data()));
    // Flags can be cut from the end wherever the skipped triangles stood, because one call gives
    // them all the same value.
    _walkable.resize(w + triangles - static_cast<size_t>(skipped));
    if (skipped > 0) {
        Log::Error(
            Format("NavMeshSource.AddMesh: {0} triangles index past the {1} vertices and are skipped", skipped, count));
    }
}

void NavMeshSource::AddBox(Vector3 center, Vector3 size, Quaternion rotation, bool walkable) {
    Vector3 h = size * 0.5f;
    rotation = rotation.Normalized();
    Vector3 up = rotation * Vector3::Up();
    // The tolerance lets through a tilt of about 0.08 degrees, so rounding in a rotation does not
    // turn an upright box into triangles.
    if (std::fabs(up.y) > 1.0f - 1e-6f) {
        // Upside down is upright too: the footprint is the same rectangle.
        Vector3 x = rotation * Vector3::Right();
        Vector3 flat = Vector3{x.x, 0, x.z}.Normalized();
        _boxes.push_back({center, {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)}, flat.x, flat.z, walkable});
        return;
    }
    auto corner = [&](float sx, float sy, float sz) {
        return center + rotation * Vector3{sx * h.x, sy * h.y, sz * h.z};
    };
    // Corners by sign: index bit 0 is x, bit 1 is y, bit 2 is z.
    Vector3 p[8];
    // For example, i = 5 has bits 0 and 2 set and gives the corner at +x, -y, +z.
    for (int i = 0; i < 8; ++i) p[i] = corner(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
    // Each face as a quad, clockwise when seen from outside.
    static constexpr int FACES[6][4] = {
        {2, 6, 7, 3},  // top (+y)
        {0, 1, 5, 4},  // bottom (-y)
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    };
    // Both halves of a quad start at its first corner and keep its winding: the top becomes 2, 6,
    // 7 and 2, 7, 3.
    for (const auto& f : FACES) {
        AddTriangle(p[f[0]], p[f[1]], p[f[2]], walkable);
        AddTriangle(p[f[0]], p[f[2]], p[f[3]], walkable);
    }
}

void NavMeshSource::Clear() {
    _vertices.clear();
    _walkable.clear();
    _boxes.clear();
}

}  // namespace Engine
