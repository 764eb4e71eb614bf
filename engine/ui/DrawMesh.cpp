/*
 * Appends geometry to a mesh, split into parts by picture. Begin must come before the vertices and
 * triangles it covers, since AddTriangle counts into the last part.
 */
#include "engine/ui/DrawMesh.h"

namespace Engine::UI {

uint32_t DrawMesh::Begin(const PictureRef& picture) {
    // Only the last part is compared, so pictures A, B, A give three parts and the drawing order
    // is kept.
    if (parts.empty() || parts.back().picture != picture) {
        parts.push_back({picture, static_cast<uint32_t>(indices.size()), 0, static_cast<uint32_t>(vertices.size())});
    }
    return static_cast<uint32_t>(vertices.size());
}

void DrawMesh::AddTriangle(uint32_t base, uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(base + a);
    indices.push_back(base + b);
    indices.push_back(base + c);
    parts.back().indexCount += 3;
}

void DrawMesh::AddQuad(const PictureRef& picture, const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Color color) {
    uint32_t base = Begin(picture);
    uint32_t rgba = color.Packed();
    for (int i = 0; i < 4; ++i) AddVertex(corners[i], uvs[i], rgba);
    AddTriangle(base, 0, 1, 2);
    AddTriangle(base, 0, 2, 3);
}

void DrawMesh::Tint(uint32_t firstVertex, Color tint) {
    // White leaves colours as they are, so the unpacking and repacking of each vertex is skipped.
    if (tint == Color::White()) return;
    for (size_t i = firstVertex; i < vertices.size(); ++i) {
        uint32_t c = vertices[i].rgba;
        Color unpacked = Color::FromBytes((c >> 24) & 0xFF, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        vertices[i].rgba = (unpacked * tint).Packed();
    }
}

}  // namespace Engine::UI
