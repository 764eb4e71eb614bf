// Fonts for UI text (the DejaVu Sans faces, regular and bold, read with stb_truetype): metrics,
// line breaking, and glyphs rasterised into one shared alpha atlas.
//
// Sizes are em sizes in panel units; glyphs are rasterised at the screen's pixel size so text stays
// sharp at any panel scale. Lines break at spaces (and always at '\n'); a word longer than the line
// overflows it rather than being cut. Without the font files text still measures (as a plain
// fixed-width face), so layout works on any machine; only the glyphs are missing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Geometry.h"
#include "engine/ui/StyleTypes.h"

namespace Engine::UI {

struct TextLine {
    size_t begin = 0, end = 0;  // byte range in the text (UTF-8), without the break
    float width = 0;            // panel units
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0, height = 0;  // panel units
    float lineHeight = 0, ascent = 0;
};

// One texture of coverage values that every face rasterises into. Its top-left 2 x 2 texels are
// white so solid shapes can share the atlas with text.
class GlyphAtlas {
public:
    static GlyphAtlas& Get();
    static constexpr int SIZE = 1024;

    int width() const { return SIZE; }
    int height() const { return SIZE; }
    // SIZE * SIZE coverage bytes, rows from the top.
    const std::vector<uint8_t>& coverage() const { return _coverage; }
    // Changes whenever texels change, so the presenter knows to upload again.
    uint64_t version() const { return _version; }
    // Changes when the atlas is emptied (it was full): meshes with glyphs must be made again.
    uint32_t generation() const { return _generation; }

    // Room for `w` x `h` texels; false when the atlas is full.
    bool Allocate(int w, int h, int& x, int& y);
    uint8_t* Texel(int x, int y) { return &_coverage[static_cast<size_t>(y) * SIZE + static_cast<size_t>(x)]; }
    void Touch() { ++_version; }
    void Reset();

private:
    GlyphAtlas();
    std::vector<uint8_t> _coverage;
    uint64_t _version = 1;
    uint32_t _generation = 1;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
};

class Font {
public:
    static Font& Get(FontWeight weight);

    bool loaded() const { return _loaded; }
    float LineHeight(float size) const;
    float Ascent(float size) const;
    float Advance(uint32_t codepoint, float size) const;
    float MeasureWidth(std::string_view text, float size) const;
    // Lines of `text` at `size`, broken to fit `maxWidth` when `wrap` (NaN: no limit).
    TextLayoutResult Layout(std::string_view text, float size, float maxWidth, bool wrap) const;

    struct Glyph {
        bool visible = false;            // has pixels in the atlas
        int x = 0, y = 0, w = 0, h = 0;  // atlas texels
        float offsetX = 0, offsetY = 0;  // bitmap's top-left from the pen on the baseline, pixels
    };
    // The glyph at an em size of `pixelSize` screen pixels, rasterised on first use.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);

    ~Font();

private:
    explicit Font(const std::string& path);
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _loaded = false;
};

}  // namespace Engine::UI
