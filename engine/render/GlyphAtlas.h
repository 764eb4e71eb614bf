// One texture's worth of glyph coverage that every font face rasterises into: UI text draws from
// it through the overlay, and text labels in the 3D scene bake their textures from it.
//
// Glyphs are packed on shelves and stay where they are put. When a glyph no longer fits, the atlas
// is emptied (a new generation: whoever keeps atlas positions must ask for its glyphs again) and
// fills up anew. Its top-left 2 x 2 texels are always white, so solid shapes can share the atlas
// with text. The coverage lives in the atlas's own coverage texture, the one copy there is: a new
// glyph marks just its rectangle changed, so an upload costs its own few texels, not the whole
// atlas. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace Engine {

class GlyphAtlas {
public:
    static GlyphAtlas& Get();
    static constexpr int SIZE = 1024;

    int width() const { return SIZE; }
    int height() const { return SIZE; }
    // SIZE * SIZE coverage bytes, rows from the top.
    const std::vector<uint8_t>& coverage() const { return _texture->pixels(); }
    // The coverage texture that draws the atlas: the same bytes, shared with whoever draws it.
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Changes whenever texels change.
    uint64_t version() const { return _version; }
    // Changes when the atlas is emptied.
    uint32_t generation() const { return _generation; }

    // Room for `w` x `h` texels at (x, y); false when the atlas is full.
    bool Allocate(int w, int h, int& x, int& y);
    uint8_t* Texel(int x, int y) {
        return _texture->WritablePixels() + static_cast<size_t>(y) * SIZE + static_cast<size_t>(x);
    }
    const uint8_t* Texel(int x, int y) const {
        return &_texture->pixels()[static_cast<size_t>(y) * SIZE + static_cast<size_t>(x)];
    }
    // Marks `rect`'s texels as written (after writing them).
    void Touch(const PixelRect& rect);
    // Empties the atlas, keeping the white block.
    void Reset();

private:
    GlyphAtlas();
    std::shared_ptr<Texture> _texture;
    uint64_t _version = 1;
    uint32_t _generation = 1;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
};

}  // namespace Engine
