#include "engine/render/GlyphAtlas.h"

#include <algorithm>

namespace Engine {

GlyphAtlas& GlyphAtlas::Get() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : _coverage(static_cast<size_t>(SIZE) * SIZE, 0) { Reset(); }

void GlyphAtlas::Reset() {
    std::fill(_coverage.begin(), _coverage.end(), 0);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) *Texel(x, y) = 255;
    }
    _shelfX = 4;
    _shelfY = 0;
    _shelfHeight = 4;
    _changed = {0, 0, SIZE, SIZE};
    ++_version;
    ++_generation;
}

void GlyphAtlas::Touch(const PixelRect& rect) {
    _changed = PixelRect::Union(_changed, rect);
    ++_version;
}

PixelRect GlyphAtlas::TakeChanged() {
    PixelRect changed = _changed;
    _changed = {};
    return changed;
}

bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > SIZE || h > SIZE) return false;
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
