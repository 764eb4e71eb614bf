#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/Texture.h"

// A file-local copy of stb_truetype, so other folders may compile their own.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace Engine {

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {

constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("font: cannot open '" + path + "'");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->_impl = std::make_unique<Impl>();
    font->_impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const unsigned char* bytes = font->_impl->data.data();
    int offset = font->_impl->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->_impl->info, bytes, offset)) {
        Log::Error("font: '" + path + "' is not a readable TrueType font");
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = Load(DEFAULT_FONT);
    return font;
}

std::shared_ptr<Texture> Font::Bake(std::string_view text, float pixelHeight, TextAlignment alignment) const {
    const stbtt_fontinfo& info = _impl->info;
    pixelHeight = std::isfinite(pixelHeight) ? std::clamp(pixelHeight, 1.0f, 512.0f) : 32.0f;
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float baseline = static_cast<float>(ascent) * scale;
    int lineHeight = static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * scale));

    std::vector<std::vector<uint32_t>> lines(1);
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = Utf8::Next(text, i);
        if (cp == '\n') {
            lines.emplace_back();
        } else if (cp != '\r') {
            lines.back().push_back(cp);
        }
    }
    auto lineWidth = [&](const std::vector<uint32_t>& line) {
        float x = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, static_cast<int>(line[i]), &advance, &bearing);
            x += static_cast<float>(advance) * scale;
            if (i + 1 < line.size()) {
                x += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(line[i]), static_cast<int>(line[i + 1]))) * scale;
            }
        }
        return x;
    };
    float widest = 0;
    std::vector<float> widths;
    for (auto& line : lines) {
        widths.push_back(lineWidth(line));
        widest = std::max(widest, widths.back());
    }
    const int pad = 2;  // keeps bilinear sampling of edge glyphs off the texture border
    int width = std::min(8192, static_cast<int>(std::ceil(widest)) + 2 * pad);
    int height = std::min(8192, lineHeight * static_cast<int>(lines.size()) + 2 * pad);
    if (widest <= 0) return Texture::FromPixels(1, 1, {255, 255, 255, 0});

    std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        float x = static_cast<float>(pad);
        if (alignment == TextAlignment::Center) x += (widest - widths[li]) * 0.5f;
        if (alignment == TextAlignment::Right) x += widest - widths[li];
        int baseY = pad + static_cast<int>(li) * lineHeight + static_cast<int>(std::lround(baseline));
        for (size_t i = 0; i < line.size(); ++i) {
            int cp = static_cast<int>(line[i]);
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
            int x0, y0, x1, y1;
            float shift = x - std::floor(x);
            stbtt_GetCodepointBitmapBoxSubpixel(&info, cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
            int gx = static_cast<int>(std::floor(x)) + x0, gy = baseY + y0;
            int gw = x1 - x0, gh = y1 - y0;
            // Rendered into a scratch bitmap of its own size, then copied where it lies within
            // the texture (an overhanging glyph loses only what hangs over the edge).
            if (gw > 0 && gh > 0) {
                std::vector<unsigned char> glyph(static_cast<size_t>(gw) * static_cast<size_t>(gh));
                stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), gw, gh, gw, scale, scale, shift, 0, cp);
                for (int row = 0; row < gh; ++row) {
                    if (gy + row < 0 || gy + row >= height) continue;
                    for (int col = 0; col < gw; ++col) {
                        if (gx + col < 0 || gx + col >= width) continue;
                        uint8_t& dst = coverage[static_cast<size_t>(gy + row) * static_cast<size_t>(width) + static_cast<size_t>(gx + col)];
                        dst = std::max(dst, glyph[static_cast<size_t>(row) * static_cast<size_t>(gw) + static_cast<size_t>(col)]);
                    }
                }
            }
            x += static_cast<float>(advance) * scale;
            if (i + 1 < line.size()) x += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, cp, static_cast<int>(line[i + 1]))) * scale;
        }
    }
    std::vector<uint8_t> rgba(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage[i];
    }
    auto texture = Texture::FromPixels(width, height, std::move(rgba));
    if (texture) texture->SetName("text");
    return texture;
}

}  // namespace Engine
