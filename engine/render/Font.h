// A TrueType font that text in the 3D scene is baked with: lines of text rendered into a texture
// whose alpha is the glyph coverage (white in colour, so a material tints it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Texture;

enum class TextAlignment { Left, Center, Right };

class Font {
public:
    // Null (with a log error naming the file) when the file is missing or not a TrueType font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // DejaVu Sans from the system fonts, loaded once; null (logged once) when it is not there.
    static std::shared_ptr<Font> Default();

    // `text` is UTF-8; '\n' starts a new line, lines are aligned within the widest. Characters
    // the font lacks show as its missing-glyph box. `pixelHeight` is the line height in pixels,
    // 1..512. An empty text gives a 1 x 1 transparent texture.
    std::shared_ptr<Texture> Bake(std::string_view text, float pixelHeight, TextAlignment alignment) const;

    ~Font();

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
