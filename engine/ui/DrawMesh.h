// The UI's draw meshes (the triangles an element draws, in its local space; not the scene's
// Engine::Mesh) and the per-frame draw list the panel builds from them in screen pixels.
//
// Untextured geometry and text share the glyph atlas (solid shapes sample its white texel), so a
// run of backgrounds, borders, painter shapes and labels becomes one batch; a picture starts a
// batch of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ui/Geometry.h"
#include "engine/ui/StyleProperties.h"

namespace Engine::UI {

struct DrawMeshVertex {
    Vector2 position;  // element-local panel units
    Vector2 uv;        // atlas texels for atlas parts, 0..1 for picture parts
    uint32_t rgba;     // packed as the overlay takes it, so a frame copies it as it is
};

// A run of triangles drawn with one texture; its vertices follow on from firstVertex.
struct DrawMeshPart {
    PictureRef picture;  // null: the glyph atlas
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t firstVertex = 0;
};

// Where solid geometry samples the atlas: the middle of its white block.
inline constexpr Vector2 SOLID_UV{1.0f, 1.0f};

class DrawMesh {
public:
    std::vector<DrawMeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawMeshPart> parts;

    void Clear() {
        vertices.clear();
        indices.clear();
        parts.clear();
    }
    bool empty() const { return indices.empty(); }

    // Index of the next vertex; following triangles are drawn with `picture` (null: the atlas).
    uint32_t Begin(const PictureRef& picture);
    void AddVertex(Vector2 position, Vector2 uv, Color color) { vertices.push_back({position, uv, color.Packed()}); }
    void AddVertex(Vector2 position, Vector2 uv, uint32_t rgba) { vertices.push_back({position, uv, rgba}); }
    // Vertices of part `index`: from its firstVertex up to the next part's.
    uint32_t VertexEnd(size_t index) const {
        return index + 1 < parts.size() ? parts[index + 1].firstVertex : static_cast<uint32_t>(vertices.size());
    }
    // Indices relative to the base returned by Begin.
    void AddTriangle(uint32_t base, uint32_t a, uint32_t b, uint32_t c);
    // Corners in order around the quad; uvs likewise.
    void AddQuad(const PictureRef& picture, const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Color color);
    // Multiplies every vertex colour from `firstVertex` on.
    void Tint(uint32_t firstVertex, Color tint);
};

struct DrawVertex {
    float x = 0, y = 0;  // screen pixels, top-left origin
    float u = 0, v = 0;  // normalised
    uint32_t rgba = 0xFFFFFFFFu;
};

struct DrawBatch {
    PictureRef picture;        // null: the glyph atlas (alpha texture)
    std::optional<Rect> clip;  // screen pixels
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct DrawList {
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace Engine::UI
