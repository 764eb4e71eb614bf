/*
 * Keeps an image's texels in memory and tracks which part of them a renderer has yet to upload.
 * PNG files are read into bytes, decoded, then passed to FromPixels, which like FromCoverage and
 * SetPixels accepts only buffers that SizeMatches approves. Later edits replace or widen _changed
 * and raise _version. GetPixel and EncodePng turn coverage into white with alpha, so callers need
 * not care about the format.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/internal/GpuResources.h"

// File-local copies of the stb decoders and encoder, so other folders may compile their own
// without clashing symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace Engine {
namespace {

// The largest side a texture may have: what every phone's GL ES 3.0 driver can take.
constexpr int MAX_SIDE = 8192;

// The sides are limited before they are multiplied, so the product stays at or below 8192 * 8192 *
// 4 bytes and cannot overflow. A 2 by 3 RGBA image needs exactly 24 bytes.
bool SizeMatches(int width, int height, size_t bytes, size_t bytesPerTexel) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return false;
    return bytes == static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerTexel;
}

}  // namespace

// An empty rectangle must be skipped, or its zero position would stretch the result to the image's
// corner. {2, 3, 4, 5} with {10, 1, 2, 2} spans x 2 to 12 and y 1 to 8, giving {2, 1, 10, 7}.
PixelRect PixelRect::Union(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::shared_ptr<Texture> Texture::FromPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("texture: cannot open '" + path + "'");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = FromPngBytes(bytes);
    if (!texture) {
        Log::Error("texture: '" + path + "' is not a readable PNG image");
        return nullptr;
    }
    texture->SetName(path);
    return texture;
}

std::shared_ptr<Texture> Texture::FromPngBytes(const std::vector<uint8_t>& bytes) {
    // stb takes the length as an int, so longer input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; channels only reports the file's
    // own count and is not used.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return nullptr;
    std::shared_ptr<Texture> texture;
    if (w > 0 && h > 0 && w <= MAX_SIDE && h <= MAX_SIDE) {
        // Copied out because the buffer belongs to stb and is freed below on both paths.
        std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
        texture = FromPixels(w, h, std::move(rgba));
    }
    stbi_image_free(data);
    return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (!SizeMatches(width, height, rgba.size(), 4)) return nullptr;
    std::shared_ptr<Texture> texture(new Texture());
    texture->_width = width;
    texture->_height = height;
    texture->_pixels = std::move(rgba);
    texture->_changed = {0, 0, width, height};
    return texture;
}

std::shared_ptr<Texture> Texture::FromCoverage(int width, int height, std::vector<uint8_t> coverage) {
    if (!SizeMatches(width, height, coverage.size(), 1)) return nullptr;
    std::shared_ptr<Texture> texture(new Texture());
    texture->_format = TextureFormat::Coverage8;
    texture->_width = width;
    texture->_height = height;
    texture->_pixels = std::move(coverage);
    texture->_changed = {0, 0, width, height};
    return texture;
}

// The format stays as it was created, but the dimensions may change. The changed region is
// therefore replaced, not merged: an older rectangle might lie outside the new image.
bool Texture::SetPixels(int width, int height, std::vector<uint8_t> texels) {
    if (!SizeMatches(width, height, texels.size(), static_cast<size_t>(bytesPerTexel()))) return false;
    _width = width;
    _height = height;
    _pixels = std::move(texels);
    _changed = {0, 0, width, height};
    ++_version;
    return true;
}

bool Texture::SetPixels(const PixelRect& rect, std::span<const uint8_t> texels) {
    // Subtracting from the image size avoids the overflow that rect.x + rect.width could cause.
    // With _width 100 and x 90, a width of 20 exceeds the 10 left and is refused.
    if (rect.empty() || rect.x < 0 || rect.y < 0 || rect.width > _width - rect.x || rect.height > _height - rect.y) {
        return false;
    }
    const size_t texel = static_cast<size_t>(bytesPerTexel());
    const size_t row = static_cast<size_t>(rect.width) * texel;
    if (texels.size() != row * static_cast<size_t>(rect.height)) return false;
    for (int y = 0; y < rect.height; ++y) {
        // Byte offset of this row's first texel: in an RGBA image 8 wide, a rectangle at (2, 1)
        // starts at (1 * 8 + 2) * 4 = 40.
        size_t at =
            (static_cast<size_t>(rect.y + y) * static_cast<size_t>(_width) + static_cast<size_t>(rect.x)) * texel;
        std::memcpy(&_pixels[at], &texels[row * static_cast<size_t>(y)], row);
    }
    MarkChanged(rect);
    return true;
}

// Edits made between two uploads add up to one enclosing rectangle, which may also cover untouched
// texels.
void Texture::MarkChanged(const PixelRect& rect) {
    _changed = PixelRect::Union(_changed, rect);
    ++_version;
}

uint32_t Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
    // Coverage 0x80 reads as 0xFFFFFF80.
    if (_format == TextureFormat::Coverage8) return 0xFFFFFF00u | _pixels[at];
    const uint8_t* p = &_pixels[at * 4u];
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

std::vector<uint8_t> Texture::EncodePng() const {
    std::vector<uint8_t> out;
    // stb wants a plain function pointer, so the lambda captures nothing and reaches the output
    // vector through the context argument.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        auto* begin = static_cast<uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    if (_format == TextureFormat::Rgba8) {
        stbi_write_png_to_func(append, &out, _width, _height, 4, _pixels.data(), _width * 4);
        return out;
    }
    // Filling with 255 sets the white colour, leaving only each fourth byte to write.
    std::vector<uint8_t> rgba(_pixels.size() * 4u, 255);
    for (size_t i = 0; i < _pixels.size(); ++i) rgba[i * 4u + 3u] = _pixels[i];
    stbi_write_png_to_func(append, &out, _width, _height, 4, rgba.data(), _width * 4);
    return out;
}

bool Texture::WritePng(const std::string& path) const {
    std::vector<uint8_t> png = EncodePng();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // One test covers a failed open and a failed write; an empty encoding counts as failure too.
    if (!out || png.empty()) {
        Log::Error("texture: cannot write '" + path + "'");
        return false;
    }
    return true;
}

// The context goes along with the handle, as a GL name means something only where it was made.
Texture::~Texture() { Gpu::Release(gpuContext, Gpu::Kind::Texture, gpuHandle); }

}  // namespace Engine
