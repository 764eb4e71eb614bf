// Flat triangles drawn over the 3D scene each frame: the UI layer's output.
//
// Coordinates are pixels of the drawable, origin at the top-left, y down (the UI's convention).
// Batches are drawn in the order submitted, after every camera, with alpha blending; each frame's
// batches are dropped once drawn. Headless, batches are kept for inspection and dropped the same way.
// A maker whose batches stay the same from frame to frame (a UI that did not change) may keep them
// and submit the same ones each frame: nothing is copied.
// The render phase draws what was submitted before it: submit in Update or LateUpdate (a batch
// submitted after the render phase is drawn with the next frame). A batch whose indices run past
// its vertices is skipped with a log error.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class Texture;

struct Vertex2D {
    float x = 0, y = 0;           // pixels, top-left origin
    float u = 0, v = 0;           // texture coordinates, (0, 0) the texture's top-left; ignored without a texture
    uint32_t rgba = 0xFFFFFFFFu;  // straight (not premultiplied) colour, 0xRRGGBBAA
};

struct ClipRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, top-left origin
};

struct Overlay2DBatch {
    std::shared_ptr<Texture> texture;  // null: vertex colours only
    bool alphaTexture = false;         // texture holds coverage in its alpha (glyph atlases)
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;  // triangles
    std::optional<ClipRect> clip;
};

// A frame's batches, in the order they are drawn.
using Overlay2DBatches = std::vector<std::shared_ptr<const Overlay2DBatch>>;

class Overlay2D {
public:
    static void Submit(Overlay2DBatch batch);
    // A kept batch; it must not change until the render phase has drawn it.
    static void Submit(std::shared_ptr<const Overlay2DBatch> batch);
    // This frame's batches, in submission order (drawn at the render phase, then cleared).
    static const Overlay2DBatches& Pending();
    static void Clear();
};

}  // namespace Engine
