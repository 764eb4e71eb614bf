/*
 * Reads two font faces through stb_truetype, measures and breaks text, and rasterises glyphs on
 * demand into one shared atlas. Measuring goes through MetricsOf, which caches glyph indices and
 * advances in font units, so it works at any size without touching the atlas. GetGlyph works in
 * whole pixel sizes instead: it reserves atlas space, draws the bitmap there and keeps the
 * placement per face. Both faces write to the same atlas, and its generation counter tells each
 * one when its kept placements are stale.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

// Private copy of the rasteriser: the renderer may link its own, and static functions keep them apart.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine::UI {
namespace {

constexpr const char* REGULAR_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* BOLD_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Stand-in metrics, in ems, when a face cannot be read.
constexpr float FALLBACK_ADVANCE = 0.6f, FALLBACK_ASCENT = 0.93f, FALLBACK_LINE = 1.17f;
constexpr int PADDING = 1;

// Code point above, pixel size in the low 16 bits, so one map holds a face's glyphs at several
// sizes: code point 65 at 16 px gives 65 * 65536 + 16 = 4259856.
uint64_t GlyphKey(uint32_t codepoint, int pixelSize) {
    return (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize & 0xFFFF);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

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
    // The first shelf starts past the white texels and is at least 4 high, so no glyph can
    // overwrite them.
    _shelfX = 4;
    _shelfY = 0;
    _shelfHeight = 4;
    ++_version;
    // Makes each face drop its placements on its next GetGlyph.
    ++_generation;
}

// Shelf packing: rectangles go left to right, and a shelf grows as tall as its tallest entry. With
// SIZE 1024, a width of 30 at _shelfX 1000 would end at 1030, so it opens a new shelf below. Space
// is only given back by Reset; x and y are left alone on failure.
bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
    if (w > SIZE || h > SIZE) return false;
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

// ---------------------------------------------------------------------------------------------

struct Font::Impl {
    std::string path;
    // stb_truetype keeps a pointer into these bytes, so they must stay in place as long as `info`
    // is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 2048;
    float ascent = 0, descent = 0, lineGap = 0;  // font units
    struct Metrics {
        int glyph;
        float advance;  // font units
    };
    mutable std::unordered_map<uint32_t, Metrics> metrics;
    std::unordered_map<uint64_t, Glyph> glyphs;
    uint32_t atlasGeneration = 0;

    // Needs an initialised `info`, which callers ensure by checking _loaded. The returned
    // reference survives later insertions, as unordered_map never moves its elements.
    const Metrics& MetricsOf(uint32_t codepoint) const {
        auto it = metrics.find(codepoint);
        if (it != metrics.end()) return it->second;
        int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &lsb);
        return metrics.emplace(codepoint, Metrics{glyph, static_cast<float>(advance)}).first->second;
    }
};

Font& Font::Get(FontWeight weight) {
    static Font regular(REGULAR_PATH);
    static Font bold(BOLD_PATH);
    return weight == FontWeight::Bold ? bold : regular;
}

Font::Font(const std::string& path) : _impl(std::make_unique<Impl>()) {
    _impl->path = path;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (in) {
        std::streamsize size = in.tellg();
        in.seekg(0);
        _impl->data.resize(size > 0 ? static_cast<size_t>(size) : 0);
        if (!in.read(reinterpret_cast<char*>(_impl->data.data()), size)) _impl->data.clear();
    }
    int offset = _impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(_impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&_impl->info, _impl->data.data(), offset)) {
        Log::Error("UI font '" + path + "' cannot be read (install fonts-dejavu-core); text is measured but not drawn");
        return;
    }
    _loaded = true;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_impl->info, &ascent, &descent, &gap);
    _impl->ascent = static_cast<float>(ascent);
    _impl->descent = static_cast<float>(descent);
    _impl->lineGap = static_cast<float>(gap);
    float scaleForOnePixelEm = stbtt_ScaleForMappingEmToPixels(&_impl->info, 1.0f);
    // The scale for a one-pixel em is 1 / unitsPerEm, so its inverse recovers the units: 1/2048
    // gives 2048.
    _impl->unitsPerEm = scaleForOnePixelEm > 0 ? 1.0f / scaleForOnePixelEm : 2048.0f;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

float Font::LineHeight(float size) const {
    if (!_loaded) return FALLBACK_LINE * size;
    // Descent is negative below the baseline, so subtracting it adds height: (1600 + 400 + 48) /
    // 2048 * 16 = 16.
    return (_impl->ascent - _impl->descent + _impl->lineGap) / _impl->unitsPerEm * size;
}

float Font::Ascent(float size) const {
    if (!_loaded) return FALLBACK_ASCENT * size;
    return _impl->ascent / _impl->unitsPerEm * size;
}

float Font::Advance(uint32_t codepoint, float size) const {
    if (!_loaded) return FALLBACK_ADVANCE * size;
    return _impl->MetricsOf(codepoint).advance / _impl->unitsPerEm * size;
}

float Font::MeasureWidth(std::string_view text, float size) const {
    float width = 0;
    for (size_t i = 0; i < text.size();) width += Advance(Utf8::Next(text, i), size);
    return width;
}

TextLayoutResult Font::Layout(std::string_view text, float size, float maxWidth, bool wrap) const {
    TextLayoutResult result;
    result.lineHeight = LineHeight(size);
    result.ascent = Ascent(size);
    if (text.empty()) return result;
    bool limit = wrap && !std::isnan(maxWidth);
    constexpr size_t NONE = std::numeric_limits<size_t>::max();
    size_t lineStart = 0, lastSpace = NONE;
    float width = 0, widthAtSpace = 0, spaceAdvance = 0;
    auto push = [&](size_t begin, size_t end, float w) {
        result.lines.push_back({begin, end, w});
        result.width = std::max(result.width, w);
    };
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        uint32_t cp = Utf8::Next(text, i);
        if (cp == '\n') {
            push(lineStart, at, width);
            lineStart = i;
            width = 0;
            lastSpace = NONE;
            continue;
        }
        float advance = Advance(cp, size);
        // Only a non-space can force a break, so spaces may hang past the edge. The small slack
        // keeps float rounding from wrapping text that just fits.
        if (limit && cp != ' ' && width + advance > maxWidth + 1e-3f && lastSpace != NONE) {
            push(lineStart, lastSpace, widthAtSpace);
            // Leaves the part of the word already read. With advances of 10 and maxWidth 45, "aa
            // bb" breaks at the second b: width 40 - (20 + 10) = 10, and the new line starts at
            // byte 3.
            width -= widthAtSpace + spaceAdvance;
            lineStart = lastSpace + 1;
            lastSpace = NONE;
        }
        if (cp == ' ') {
            lastSpace = at;
            widthAtSpace = width;
            spaceAdvance = advance;
        }
        width += advance;
    }
    // Trailing spaces take no room on the last line.
    size_t end = text.size();
    while (end > lineStart && text[end - 1] == ' ') {
        width -= Advance(' ', size);
        --end;
    }
    // Runs even after a final '\n', which therefore yields an empty last line; the clamp hides
    // rounding below zero.
    push(lineStart, end, std::max(0.0f, width));
    result.height = result.lineHeight * static_cast<float>(result.lines.size());
    return result;
}

// The reference points into this face's map, so it holds only until the map is cleared by a later
// call.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    static const Glyph NONE{};
    if (!_loaded || pixelSize <= 0) return NONE;
    GlyphAtlas& atlas = GlyphAtlas::Get();
    if (_impl->atlasGeneration != atlas.generation()) {
        _impl->glyphs.clear();
        _impl->atlasGeneration = atlas.generation();
    }
    uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = _impl->glyphs.find(key); it != _impl->glyphs.end()) return it->second;
    Glyph glyph;
    int index = _impl->MetricsOf(codepoint).glyph;
    float scale = stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_impl->info, index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // Glyphs without pixels, such as a space, skip the atlas but are still cached as not visible.
    if (w > 0 && h > 0) {
        int ax = 0, ay = 0;
        if (!atlas.Allocate(w + 2 * PADDING, h + 2 * PADDING, ax, ay)) {
            // Full: start again; meshes notice the new generation and ask for their glyphs anew.
            atlas.Reset();
            // The generation check above has already run, so this face must drop its own entries
            // here; the other face does so on its next call.
            _impl->glyphs.clear();
            _impl->atlasGeneration = atlas.generation();
            if (!atlas.Allocate(w + 2 * PADDING, h + 2 * PADDING, ax, ay)) return NONE;
        }
        // The stride is the atlas width, so each bitmap row lands in its own atlas row, inside the
        // padding border.
        stbtt_MakeGlyphBitmap(&_impl->info, atlas.Texel(ax + PADDING, ay + PADDING), w, h, GlyphAtlas::SIZE, scale,
                              scale, index);
        atlas.Touch();
        glyph = {true, ax + PADDING, ay + PADDING, w, h, static_cast<float>(x0), static_cast<float>(y0)};
    }
    return _impl->glyphs.emplace(key, glyph).first->second;
}

}  // namespace Engine::UI
