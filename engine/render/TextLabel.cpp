#include "engine/render/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/RenderFrame.h"
#include "engine/render/internal/RenderMath.h"

namespace Engine {

TextLabel::TextLabel() : _font(Font::Default()) { SetSharedMaterial(Material::Create(Shader::Get(Shader::Id::Text))); }

void TextLabel::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

Color TextLabel::color() const { return sharedMaterial() ? sharedMaterial()->color() : Color::White(); }

void TextLabel::SetColor(Color color) {
    if (auto m = material()) m->SetColor(color);
}

void TextLabel::SetBakeSize(float pixels) {
    pixels = std::isfinite(pixels) ? std::clamp(pixels, 1.0f, 512.0f) : 64.0f;
    if (pixels == _bakeSize) return;
    _bakeSize = pixels;
    _dirty = true;
}

void TextLabel::SetFont(std::shared_ptr<Font> font) {
    _font = std::move(font);
    _dirty = true;
}

void TextLabel::Bake() {
    if (!_dirty && _bakedAlignment == alignment) return;
    _dirty = false;
    _bakedAlignment = alignment;
    _texture = (_font && !_text.empty()) ? _font->Bake(_text, _bakeSize, alignment) : nullptr;
}

std::shared_ptr<Texture> TextLabel::texture() {
    Bake();
    return _texture;
}

Vector2 TextLabel::size() {
    Bake();
    if (!_texture) return {0, 0};
    // The texture holds whole lines: its height is the line count times the bake size, give or
    // take the padding, so metres per pixel follow from characterSize and the bake size.
    float metresPerPixel = characterSize / _bakeSize;
    return {static_cast<float>(_texture->width()) * metresPerPixel,
            static_cast<float>(_texture->height()) * metresPerPixel};
}

Bounds TextLabel::bounds() const {
    // From the last bake (a label not yet drawn reports its position only).
    if (!_texture) return Renderer::bounds();
    float metresPerPixel = characterSize / _bakeSize;
    Vector3 scale = transform().lossyScale();
    float w = static_cast<float>(_texture->width()) * metresPerPixel * std::fabs(scale.x);
    float h = static_cast<float>(_texture->height()) * metresPerPixel * std::fabs(scale.y);
    float reach = std::sqrt(w * w + h * h);  // any turn, any anchor
    return Bounds(transform().position(), Vector3::One() * (reach * 2.0f));
}

void TextLabel::Collect(DrawCollector& collector) {
    Vector2 quad = size();
    if (quad.x <= 0 || quad.y <= 0) return;
    // The text is the material's main texture; checked each draw, so a material given later
    // shows it too.
    for (auto& m : sharedMaterials()) {
        if (m && m->mainTexture() != _texture) m->SetMainTexture(_texture);
    }
    float anchor = alignment == TextAlignment::Left ? 0.5f : alignment == TextAlignment::Right ? -0.5f : 0.0f;
    glm::mat4 place =
        faceCamera ? RenderMath::TRS(transform().position(), collector.cameraRotation(), transform().lossyScale())
                   : RenderMath::LocalToWorld(transform());
    glm::mat4 local = RenderMath::TRS({anchor * quad.x, 0, 0}, Quaternion::Identity(), {quad.x, quad.y, 1});
    CollectMesh(collector, *Mesh::Primitive(PrimitiveType::Quad), place * local);
}

}  // namespace Engine
