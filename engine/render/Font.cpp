#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/FontCheck.h"

// A file-local copy of stb_truetype, so other folders may compile their own.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace Engine {
namespace {

// Stand-in metrics, in ems, for a face that could not be read.
constexpr float FALLBACK_ADVANCE = 0.6f, FALLBACK_ASCENT = 0.93f, FALLBACK_LINE = 1.17f;
// Room around each glyph in the atlas, so bilinear sampling never reaches a neighbour.
constexpr int PADDING = 1;
// Font files are a few hundred kilobytes; anything this large is not one.
constexpr std::uintmax_t MAX_FONT_BYTES = 64u << 20;
// Beyond this an em is several times the atlas: no glyph of it could fit.
constexpr int MAX_PIXEL_SIZE = 4 * GlyphAtlas::SIZE;
// Bounds on what $XDG_DATA_DIRS may ask us to look through.
constexpr size_t MAX_DATA_DIRS = 32, MAX_PATH_LENGTH = 4096;

// Where DejaVu's files sit under a data directory: Debian and Ubuntu (fonts-dejavu-core) first,
// then the layouts of other distributions.
constexpr const char* DEJAVU_FOLDERS[] = {"fonts/truetype/dejavu", "fonts/dejavu-sans-fonts", "fonts/dejavu",
                                          "fonts/TTF"};

uint64_t GlyphKey(char32_t codepoint, int pixelSize) {
    return (static_cast<uint64_t>(codepoint) << 32) | static_cast<uint32_t>(pixelSize);
}

}  // namespace

struct Font::Impl {
    bool loaded = false;
    // The whole file, left uninitialised before it is read: clearing a face's bytes first costs as
    // much again.
    std::unique_ptr<unsigned char[]> data;
    size_t size = 0;
    stbtt_fontinfo info{};
    float unitsPerEm = 2048;
    float ascent = 0, descent = 0, lineGap = 0;  // font units
    struct Metrics {
        int glyph;
        float advance;  // font units
    };
    mutable std::unordered_map<char32_t, Metrics> metrics;
    std::unordered_map<uint64_t, Glyph> glyphs;
    uint32_t atlasGeneration = 0;

    const Metrics& MetricsOf(char32_t codepoint) const {
        auto it = metrics.find(codepoint);
        if (it != metrics.end()) return it->second;
        int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        // A character map may name a glyph the font does not have; the metrics would be read
        // past their table. It shows as the missing glyph.
        if (glyph < 0 || glyph >= info.numGlyphs) glyph = 0;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &lsb);
        return metrics.emplace(codepoint, Metrics{glyph, static_cast<float>(advance)}).first->second;
    }
};

Font::Font() : _impl(std::make_unique<Impl>()) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        Log::Error("font: cannot open '" + path + "'");
        return nullptr;
    }
    if (size > MAX_FONT_BYTES) {
        Log::Error("font: '" + path + "' is over " + std::to_string(MAX_FONT_BYTES >> 20) + " MB; not a font file");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    Impl& impl = *font->_impl;
    impl.size = static_cast<size_t>(size);
    impl.data.reset(new unsigned char[impl.size]);
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(impl.data.get()), static_cast<std::streamsize>(size))) {
        Log::Error("font: cannot read '" + path + "'");
        return nullptr;
    }
    // stb_truetype reads wherever the file's offsets point: they are all checked first.
    if (std::optional<std::string> refused = FontCheck::Refusal({impl.data.get(), impl.size})) {
        Log::Error("font: '" + path + "' is not a readable TrueType font: " + *refused);
        return nullptr;
    }
    const unsigned char* bytes = impl.data.get();
    int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset != 0 || !stbtt_InitFont(&impl.info, bytes, offset)) {
        Log::Error("font: '" + path + "' is not a readable TrueType font");
        return nullptr;
    }
    impl.loaded = true;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
    impl.ascent = static_cast<float>(ascent);
    impl.descent = static_cast<float>(descent);
    impl.lineGap = static_cast<float>(gap);
    float scaleForOnePixelEm = stbtt_ScaleForMappingEmToPixels(&impl.info, 1.0f);
    impl.unitsPerEm = scaleForOnePixelEm > 0 ? 1.0f / scaleForOnePixelEm : 2048.0f;
    return font;
}

std::shared_ptr<Font> Font::Find(std::string_view file, const std::vector<std::string>& directories) {
    std::string places;
    for (const std::string& directory : directories) {
        places += (places.empty() ? "" : ", ") + directory;
        std::filesystem::path path = std::filesystem::path(directory) / file;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) continue;
        // An unreadable copy is logged by Load; a later directory may still hold a good one.
        if (auto font = Load(path.string())) return font;
    }
    Log::Error("font: no readable '" + std::string(file) + "' in " + (places.empty() ? "no folder" : places) +
               " (install fonts-dejavu-core); text is measured but not drawn");
    return std::shared_ptr<Font>(new Font());
}

std::vector<std::string> Font::SearchDirectories() {
    std::vector<std::string> dataDirs;
    const char* env = std::getenv("XDG_DATA_DIRS");
    std::string_view list = env ? env : "";
    if (list.size() > MAX_DATA_DIRS * MAX_PATH_LENGTH) list = {};
    while (!list.empty() && dataDirs.size() < MAX_DATA_DIRS) {
        size_t colon = list.find(':');
        std::string_view entry = list.substr(0, colon);
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        // Relative entries are not valid data directories.
        if (!entry.empty() && entry.front() == '/' && entry.size() < MAX_PATH_LENGTH) dataDirs.emplace_back(entry);
    }
    if (dataDirs.empty()) dataDirs = {"/usr/local/share", "/usr/share"};
    std::vector<std::string> out;
    for (const std::string& dir : dataDirs) {
        for (const char* folder : DEJAVU_FOLDERS) out.push_back((std::filesystem::path(dir) / folder).string());
    }
    return out;
}

const std::shared_ptr<Font>& Font::Default(FontFace face) {
    static std::shared_ptr<Font> regular, bold;
    std::shared_ptr<Font>& font = face == FontFace::Bold ? bold : regular;
    if (!font) font = Find(face == FontFace::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", SearchDirectories());
    return font;
}

bool Font::loaded() const { return _impl->loaded; }

float Font::LineHeight(float size) const {
    if (!_impl->loaded) return FALLBACK_LINE * size;
    return (_impl->ascent - _impl->descent + _impl->lineGap) / _impl->unitsPerEm * size;
}

float Font::Ascent(float size) const {
    if (!_impl->loaded) return FALLBACK_ASCENT * size;
    return _impl->ascent / _impl->unitsPerEm * size;
}

float Font::Advance(char32_t codepoint, float size) const {
    if (!_impl->loaded) return FALLBACK_ADVANCE * size;
    return _impl->MetricsOf(codepoint).advance / _impl->unitsPerEm * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    if (!_impl->loaded) return 0;
    int kern = stbtt_GetGlyphKernAdvance(&_impl->info, _impl->MetricsOf(left).glyph, _impl->MetricsOf(right).glyph);
    return static_cast<float>(kern) / _impl->unitsPerEm * size;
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
        char32_t cp = Utf8::Next(text, i);
        if (cp == '\n') {
            push(lineStart, at, width);
            lineStart = i;
            width = 0;
            lastSpace = NONE;
            continue;
        }
        float advance = Advance(cp, size);
        if (limit && cp != ' ' && width + advance > maxWidth + 1e-3f && lastSpace != NONE) {
            push(lineStart, lastSpace, widthAtSpace);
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
    push(lineStart, end, std::max(0.0f, width));
    result.height = result.lineHeight * static_cast<float>(result.lines.size());
    return result;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    static const Glyph NONE{};
    if (!_impl->loaded || pixelSize <= 0 || pixelSize > MAX_PIXEL_SIZE) return NONE;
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
    int roomW = w + 2 * PADDING, roomH = h + 2 * PADDING;
    // A glyph larger than the whole atlas stays invisible rather than emptying the atlas for nothing.
    if (w > 0 && h > 0 && roomW <= GlyphAtlas::SIZE && roomH <= GlyphAtlas::SIZE) {
        int ax = 0, ay = 0;
        if (!atlas.Allocate(roomW, roomH, ax, ay)) {
            // Full: start again; meshes and other faces notice the new generation and ask anew.
            atlas.Reset();
            _impl->glyphs.clear();
            _impl->atlasGeneration = atlas.generation();
            if (!atlas.Allocate(roomW, roomH, ax, ay)) return NONE;
        }
        stbtt_MakeGlyphBitmap(&_impl->info, atlas.Texel(ax + PADDING, ay + PADDING), w, h, GlyphAtlas::SIZE, scale,
                              scale, index);
        atlas.Touch({ax + PADDING, ay + PADDING, w, h});
        glyph = {true, ax + PADDING, ay + PADDING, w, h, static_cast<float>(x0), static_cast<float>(y0)};
    }
    return _impl->glyphs.emplace(key, glyph).first->second;
}

std::shared_ptr<Texture> Font::Bake(std::string_view text, float pixelHeight, TextAlignment alignment) {
    if (!_impl->loaded) return nullptr;
    pixelHeight = std::isfinite(pixelHeight) ? std::clamp(pixelHeight, 1.0f, 512.0f) : 32.0f;
    // The glyphs come from the atlas at a whole number of pixels per em: the em whose line (ascent
    // to descent) is nearest to the height asked for.
    float unitsPerLine = _impl->ascent - _impl->descent;
    if (unitsPerLine <= 0) unitsPerLine = _impl->unitsPerEm;
    int em = std::max(1, static_cast<int>(std::lround(pixelHeight * _impl->unitsPerEm / unitsPerLine)));
    float size = static_cast<float>(em);
    int lineHeight = std::max(1, static_cast<int>(std::lround(unitsPerLine / _impl->unitsPerEm * size)));
    int baseline = static_cast<int>(std::lround(Ascent(size)));

    std::vector<std::u32string> lines(1);
    for (size_t i = 0; i < text.size();) {
        char32_t cp = Utf8::Next(text, i);
        if (cp == '\n') {
            lines.emplace_back();
        } else if (cp != '\r') {
            lines.back().push_back(cp);
        }
    }
    // Pen steps along a line: each advance and the kerning with the next character.
    auto step = [&](const std::u32string& line, size_t i) {
        float x = Advance(line[i], size);
        if (i + 1 < line.size()) x += Kerning(line[i], line[i + 1], size);
        return x;
    };
    float widest = 0;
    std::vector<float> widths;
    for (const auto& line : lines) {
        float w = 0;
        for (size_t i = 0; i < line.size(); ++i) w += step(line, i);
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    if (widest <= 0) return Texture::FromCoverage(1, 1, {0});
    const int pad = 2;  // keeps bilinear sampling of edge glyphs off the texture border
    int width = std::min(8192, static_cast<int>(std::ceil(widest)) + 2 * pad);
    int height = std::min(8192, lineHeight * static_cast<int>(lines.size()) + 2 * pad);

    const GlyphAtlas& atlas = GlyphAtlas::Get();
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        float x = static_cast<float>(pad);
        if (alignment == TextAlignment::Center) x += (widest - widths[li]) * 0.5f;
        if (alignment == TextAlignment::Right) x += widest - widths[li];
        int baseY = pad + static_cast<int>(li) * lineHeight + baseline;
        for (size_t i = 0; i < line.size(); ++i) {
            // A copy: a later glyph may empty the atlas, but this one is drawn before that.
            const Glyph glyph = GetGlyph(line[i], em);
            if (glyph.visible) {
                int gx = static_cast<int>(std::lround(x)) + static_cast<int>(glyph.offsetX);
                int gy = baseY + static_cast<int>(glyph.offsetY);
                // Copied where it lies within the texture (an overhanging glyph loses only what
                // hangs over the edge); overlapping glyphs keep the stronger coverage.
                for (int row = 0; row < glyph.h; ++row) {
                    if (gy + row < 0 || gy + row >= height) continue;
                    const uint8_t* src = atlas.Texel(glyph.x, glyph.y + row);
                    uint8_t* dst = &coverage[static_cast<size_t>(gy + row) * static_cast<size_t>(width)];
                    for (int col = 0; col < glyph.w; ++col) {
                        if (gx + col < 0 || gx + col >= width) continue;
                        dst[gx + col] = std::max(dst[gx + col], src[col]);
                    }
                }
            }
            x += step(line, i);
        }
    }
    // Kept as the coverage alone, sampled as white with it as the alpha: a quarter of the memory of
    // the same texture in colour, which a board's lines of large text make megabytes of.
    auto texture = Texture::FromCoverage(width, height, std::move(coverage));
    if (texture) texture->SetName("text");
    return texture;
}

}  // namespace Engine
