// The engine's one TrueType stack (stb_truetype): font faces read from files, their metrics and
// line breaking, and glyphs rasterised on first use into the shared GlyphAtlas. UI text draws its
// glyphs from the atlas; text labels in the 3D scene bake textures from the same glyphs.
//
// Sizes are em sizes in the caller's unit (panel units for the UI, pixels for a bake); glyphs are
// rasterised at a whole number of pixels per em. Lines break at spaces (and always at '\n'); a
// word longer than the line overflows it rather than being cut. Text is UTF-8 (see Utf8.h).
//
// The default faces are DejaVu Sans, regular and bold, looked for in the places the Debian package
// fonts-dejavu-core installs them. Without them the default faces still measure text (as a plain
// fixed-width face), so layout works on any machine; only the glyphs are missing, and one log
// error says which files were looked for where. A font file is checked whole before stb_truetype
// reads it (stb_truetype itself trusts every offset a file gives): a damaged or hostile face is
// refused with a log error saying what is wrong, and the next directory's copy is used. Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Texture;

enum class TextAlignment { Left, Center, Right };
enum class FontFace { Regular, Bold };

struct TextLine {
    size_t begin = 0, end = 0;  // byte range in the text, without the break
    float width = 0;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0, height = 0;
    float lineHeight = 0, ascent = 0;
};

class Font {
public:
    // Null (with a log error naming the file) when the file is missing, too large or not a
    // TrueType font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // `file` from the first of `directories` that holds a readable copy. When none does: a log
    // error naming the file and the directories, and a stand-in face (loaded() false) that
    // measures text and draws nothing. Never null.
    static std::shared_ptr<Font> Find(std::string_view file, const std::vector<std::string>& directories);
    // Where the default faces are looked for, in order: the fonts-dejavu-core folder (and the
    // other common DejaVu folders) under each data directory of $XDG_DATA_DIRS (absolute entries
    // only; /usr/local/share and /usr/share when it is unset or empty).
    static std::vector<std::string> SearchDirectories();
    // DejaVu Sans in `face`, found once through SearchDirectories(); never null.
    static const std::shared_ptr<Font>& Default(FontFace face = FontFace::Regular);

    // False for a stand-in face.
    bool loaded() const;
    float LineHeight(float size) const;
    float Ascent(float size) const;
    float Advance(char32_t codepoint, float size) const;
    // The pair adjustment between two characters set side by side (0 for a stand-in face).
    float Kerning(char32_t left, char32_t right, float size) const;
    float MeasureWidth(std::string_view text, float size) const;
    // Lines of `text` at `size`, broken to fit `maxWidth` when `wrap` (NaN: no limit). Kerning is
    // left out, so a line measures the same however it is broken.
    TextLayoutResult Layout(std::string_view text, float size, float maxWidth, bool wrap) const;

    struct Glyph {
        bool visible = false;            // has pixels in the atlas
        int x = 0, y = 0, w = 0, h = 0;  // atlas texels
        float offsetX = 0, offsetY = 0;  // bitmap's top-left from the pen on the baseline, pixels
    };
    // The glyph at `pixelSize` pixels per em, rasterised into the GlyphAtlas on first use; valid
    // until the atlas's generation changes. Invisible for spaces, for a stand-in face and for a
    // glyph too large for the atlas.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);

    // `text` rendered into a coverage texture (sampled as white with the glyph coverage as its
    // alpha, so a material tints it); '\n' starts a new line, lines are aligned within the widest, characters
    // the face lacks show as its missing-glyph box. `pixelHeight` is the line height in pixels,
    // 1..512. An empty text gives a 1 x 1 transparent texture; a stand-in face gives null.
    std::shared_ptr<Texture> Bake(std::string_view text, float pixelHeight, TextAlignment alignment);

    ~Font();

private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
