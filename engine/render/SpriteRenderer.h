// A flat picture in the 3D scene: a quad drawn with its material (a "SpriteSheet" material by
// default), optionally turned to face the camera (a billboard).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace Engine {

enum class BillboardMode {
    None,      // the quad lies in its object's x-y plane, facing its object's -z
    Full,      // always faces the camera squarely
    Vertical,  // turns about the world's vertical axis only (trees, signs)
};

class SpriteRenderer final : public Renderer {
public:
    // Starts with its own white "SpriteSheet" material of one frame.
    SpriteRenderer();

    Vector2 size{1, 1};  // metres, before the object's scale
    BillboardMode billboard = BillboardMode::Full;

    Bounds bounds() const override;
    void Collect(DrawCollector& collector) override;
};

}  // namespace Engine
