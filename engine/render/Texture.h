// An RGBA8 image that materials, sprites and the 2D overlay draw from, loaded from a PNG file or
// made from pixels in memory, with read-back and PNG encoding. Pixels are kept on the CPU side
// as well, so the null renderer and tests see the same data; the GPU copy is made when first drawn
// and refreshed after SetPixels, by sending only the rectangle that changed when only part did.
// A coverage texture (glyph atlases) keeps one byte a texel and reads as white with that byte as
// its alpha, everywhere: GetPixel, PNG encoding and sampling on the GPU; a quarter of the memory.
//
// Pixel rows run from the top of the image. On a mesh, texture coordinate (0, 0) is the
// bottom-left corner of the image and (1, 1) the top-right; in the 2D overlay, whose y points
// down, (0, 0) is the top-left. Textures are shared (std::shared_ptr): a material holds its
// textures, and whoever replaces one keeps the old one alive as long as it needs it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

// A rectangle of pixels, x to the right and y down from the top-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    // The smallest rectangle holding both; an empty one adds nothing.
    static PixelRect Union(const PixelRect& a, const PixelRect& b);
    bool operator==(const PixelRect&) const = default;
};

enum class TextureFilter { Point, Bilinear };
// How the texels are held: four bytes RGBA, or one byte of coverage read as white with that alpha.
enum class TextureFormat { Rgba8, Coverage8 };
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    // Null (with a log error naming the file) when the file is missing or not a readable PNG.
    static std::shared_ptr<Texture> FromPngFile(const std::string& path);
    // Null when the PNG bytes are not a readable image. For our own content only: it trusts what
    // the file declares.
    static std::shared_ptr<Texture> FromPngBytes(const std::vector<uint8_t>& bytes);
    // A picture from outside the game (the player's gallery), PNG or JPEG, or why it is refused:
    // damaged or truncated data, more than MAX_PICTURE_SIDE pixels a side (so at most 16 MiB
    // decoded), or more image data than the size its header declares can need. Sizes are checked
    // before anything is allocated for them.
    static constexpr int MAX_PICTURE_SIDE = 2048;
    static Result<std::shared_ptr<Texture>> FromPictureBytes(std::span<const uint8_t> bytes);
    // `rgba` holds width * height * 4 bytes, rows from the top; null when the size does not match.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
    // A coverage texture: `coverage` holds width * height bytes, rows from the top; null when the
    // size does not match.
    static std::shared_ptr<Texture> FromCoverage(int width, int height, std::vector<uint8_t> coverage);

    int width() const { return _width; }
    int height() const { return _height; }
    TextureFormat format() const { return _format; }
    // 4 for RGBA, 1 for coverage.
    int bytesPerTexel() const { return _format == TextureFormat::Coverage8 ? 1 : 4; }
    // The texels in the texture's format, rows from the top.
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    // Replaces the pixels with as many bytes a texel as the format takes (as FromPixels, or
    // FromCoverage for a coverage texture); false when the size does not match.
    bool SetPixels(int width, int height, std::vector<uint8_t> texels);
    // Replaces the pixels of `rect` with `texels`: rect.width * rect.height texels in the texture's
    // format, rows from the top. False, changing nothing, when the rectangle is empty or reaches
    // outside the image, or when the byte count does not match.
    bool SetPixels(const PixelRect& rect, std::span<const uint8_t> texels);
    // For a maker that writes its texels in place (the glyph atlas, whose one copy they are): the
    // texels to write, and the rectangle to mark as changed once written.
    uint8_t* WritablePixels() { return _pixels.data(); }
    void MarkChanged(const PixelRect& rect);
    // 0xRRGGBBAA of pixel (x, y), y counted from the top (0xFFFFFFcc for coverage cc); 0 outside
    // the image.
    uint32_t GetPixel(int x, int y) const;
    std::vector<uint8_t> EncodePng() const;
    // Writes EncodePng() to `path`; false (with a log error) when the file cannot be written.
    bool WritePng(const std::string& path) const;
    // Changes on every SetPixels, so a renderer knows to upload again.
    uint64_t version() const { return _version; }
    // What changed since the renderer last cleared it (the whole image until the first upload):
    // the part of the GPU copy to refresh. Renderer use.
    const PixelRect& changedRegion() const { return _changed; }
    void ClearChangedRegion() { _changed = {}; }
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Sampling: bilinear and clamped to the edges unless set otherwise. Mipmaps are made on
    // upload when asked for (pictures seen small at a distance); they cost a third more memory.
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = false;

    ~Texture();

    // Renderer-owned GPU handle (0 until uploaded). Not for game code.
    uint32_t gpuHandle = 0;
    uint64_t gpuVersion = 0;
    // Which GL context made gpuHandle (a handle of another, or of a closed, context is stale).
    uint32_t gpuContext = 0;

private:
    Texture() = default;
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    TextureFormat _format = TextureFormat::Rgba8;
    uint64_t _version = 1;
    PixelRect _changed;
    std::string _name;
};

}  // namespace Engine
