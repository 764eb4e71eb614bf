/*
 * Packs glyph rectangles left to right on shelves in one shared texture; callers allocate room,
 * write through Texel and then call Touch, and once Allocate finds the atlas full, Reset makes
 * room again.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

namespace Engine {

GlyphAtlas& GlyphAtlas::Get() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : _texture(Texture::FromCoverage(SIZE, SIZE, std::vector<uint8_t>(size_t{SIZE} * SIZE, 0))) {
    _texture->SetName("ui-glyph-atlas");
    Reset();
}

void GlyphAtlas::Reset() {
    std::fill_n(_texture->WritablePixels(), size_t{SIZE} * SIZE, uint8_t{0});
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) *Texel(x, y) = 255;
    }
    // The first shelf starts 4 texels in and is at least 4 high, which keeps glyphs off the white
    // block.
    _shelfX = 4;
    _shelfY = 0;
    _shelfHeight = 4;
    Touch({0, 0, SIZE, SIZE});
    ++_generation;
}

void GlyphAtlas::Touch(const PixelRect& rect) {
    _texture->MarkChanged(rect);
    ++_version;
}

bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > SIZE || h > SIZE) return false;
    // A full row closes its shelf for good; the next one starts below its tallest glyph.
    if (_shelfX + w > SIZE) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h > SIZE) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

}  // namespace Engine
