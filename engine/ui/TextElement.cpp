/*
 * Measures and draws an element's text. New text marks the layout dirty; measuring reports the
 * size of the laid-out text, and drawing lays it out again in the content box and adds one quad
 * per visible glyph. Both take face, size and wrapping from the resolved style and must agree on
 * them, or the drawn text would not fit the measured size.
 */
#include "engine/ui/TextElement.h"

#include <cmath>

#include "engine/core/Utf8.h"
#include "engine/render/Font.h"

namespace Engine::UI {
namespace {

Font& FaceOf(const ComputedStyle& s) {
    return *Font::Default(s.fontWeight == FontWeight::Bold ? FontFace::Bold : FontFace::Regular);
}

}  // namespace

void TextElement::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    MarkDirtyLayout();
}

Vector2 TextElement::MeasureContent(float availableWidth, float availableHeight) {
    (void)availableHeight;
    const ComputedStyle& s = resolvedStyle();
    Font& font = FaceOf(s);
    TextLayoutResult layout = font.Layout(_text, s.fontSize, availableWidth, s.whiteSpace == WhiteSpace::Normal);
    return {layout.width, layout.height};
}

void TextElement::GenerateContent(DrawMesh& mesh, float pixelScale) {
    const std::string& text = _text;
    if (text.empty()) return;
    const ComputedStyle& s = resolvedStyle();
    // Besides skipping invisible text, this keeps the font size from being a zero divisor below.
    if (s.fontSize <= 0.0f || s.color.a <= 0.0f) return;
    Font& font = FaceOf(s);
    Rect box = contentRect();
    TextLayoutResult layout = font.Layout(text, s.fontSize, box.width, s.whiteSpace == WhiteSpace::Normal);
    // Relies on TextAlign listing three columns for each of three rows: MiddleRight is 5, so
    // column 2 and row 1.
    int column = static_cast<int>(s.textAlign) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(s.textAlign) / 3;     // 0 upper, 1 middle, 2 lower
    float top = box.y;
    if (row == 1) top += (box.height - layout.height) * 0.5f;
    if (row == 2) top += box.height - layout.height;
    // Glyphs are rasterised at the screen size of the em, so they map one texel to one pixel.
    int pixelSize = std::max(1, static_cast<int>(std::lround(s.fontSize * pixelScale)));
    // Uses the rounded size, so quads match the rasterised glyphs: size 15 at scale 1.5 rounds
    // 22.5 to 23, giving about 1.53 texels per unit.
    float texelsPerUnit = static_cast<float>(pixelSize) / s.fontSize;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        float x = box.x;
        if (column == 1) x += (box.width - line.width) * 0.5f;
        if (column == 2) x += box.width - line.width;
        float baseline = top + layout.lineHeight * static_cast<float>(i) + layout.ascent;
        std::string_view part(text.data() + line.begin, line.end - line.begin);
        for (size_t k = 0; k < part.size();) {
            uint32_t cp = Utf8::Next(part, k);
            const Font::Glyph& g = font.GetGlyph(cp, pixelSize);
            if (g.visible) {
                float gx = x + g.offsetX / texelsPerUnit, gy = baseline + g.offsetY / texelsPerUnit;
                float gw = static_cast<float>(g.w) / texelsPerUnit, gh = static_cast<float>(g.h) / texelsPerUnit;
                float u0 = static_cast<float>(g.x), v0 = static_cast<float>(g.y);
                float u1 = u0 + static_cast<float>(g.w), v1 = v0 + static_cast<float>(g.h);
                mesh.AddQuad(nullptr, {{gx, gy}, {gx + gw, gy}, {gx + gw, gy + gh}, {gx, gy + gh}},
                             {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, s.color);
            }
            // Invisible glyphs such as spaces advance too. The unrounded font size keeps pixel
            // rounding from accumulating along the line.
            x += font.Advance(cp, s.fontSize);
        }
    }
}

}  // namespace Engine::UI
