// Text placed in the 3D scene: a line (or lines) of text baked into a texture and drawn on a
// quad in its object's x-y plane, readable from a camera looking along the object's +z.
//
// The texture is baked again only when the text, the font, the alignment or the bake size
// changes, at the next draw or texture() call, and the same headless as with a window. It is put
// in the "_MainTex" of the label's materials as they draw: a label keeps a material of its own.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Texture;

class TextLabel final : public Renderer {
public:
    // Starts with its own "Text" material, white, and the default font.
    TextLabel();
    explicit TextLabel(std::string text) : TextLabel() { SetText(std::move(text)); }

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    // Line height in metres in the scene, before the object's scale; above 0.
    float characterSize = 0.25f;
    // Where the object's position sits on the quad: its left edge, centre or right edge (always
    // half-way up). Lines are aligned the same way.
    TextAlignment alignment = TextAlignment::Center;
    // Turns to face the camera squarely, like a billboard sprite.
    bool faceCamera = false;

    Color color() const;
    void SetColor(Color color);
    // Line height of the baked texture in pixels (sharpness, not size), 1..512.
    float bakeSize() const { return _bakeSize; }
    void SetBakeSize(float pixels);
    void SetFont(std::shared_ptr<Font> font);

    // The baked text (null when there is no text, no font or a stand-in font).
    std::shared_ptr<Texture> texture();
    // Width and height of the quad in metres, before the object's scale.
    Vector2 size();

    Bounds bounds() const override;
    void Collect(DrawCollector& collector) override;

private:
    void Bake();
    std::string _text;
    std::shared_ptr<Font> _font;
    std::shared_ptr<Texture> _texture;
    float _bakeSize = 64;
    TextAlignment _bakedAlignment = TextAlignment::Center;
    bool _dirty = true;
};

}  // namespace Engine
