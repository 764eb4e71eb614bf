// An RGBA8 image that materials, sprites and the 2D overlay draw from, loaded from a PNG file or
// made from pixels in memory, with read-back and PNG encoding. Pixels are kept on the CPU side
// as well, so the null renderer and tests see the same data; the GPU copy is made when first drawn
// and refreshed after SetPixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Texture {
public:
    // Null (with a log error naming the file) when the file is missing or not a readable PNG.
    static std::shared_ptr<Texture> FromPngFile(const std::string& path);
    // Null when the PNG bytes are not a readable image (pictures from the gallery arrive so).
    static std::shared_ptr<Texture> FromPngBytes(const std::vector<uint8_t>& bytes);
    // `rgba` holds width * height * 4 bytes, rows from the top; null when the size does not match.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    // Replaces the pixels (same rules as FromPixels); false when the size does not match.
    bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
    std::vector<uint8_t> EncodePng() const;
    // Changes on every SetPixels, so a renderer knows to upload again.
    uint64_t version() const { return _version; }
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    ~Texture();

    // Renderer-owned GPU handle (0 until uploaded). Not for game code.
    uint32_t gpuHandle = 0;
    uint64_t gpuVersion = 0;

private:
    Texture() = default;
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    uint64_t _version = 1;
    std::string _name;
};

}  // namespace Engine
