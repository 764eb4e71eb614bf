// Text: measurement, line breaking, labels sizing themselves, and alignment of the drawn glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace Engine::UI;
using Engine::Font;
using Engine::FontFace;
using Engine::GlyphAtlas;
using Engine::TextLayoutResult;
using Engine::TextLine;

namespace {

// Checks the default font's measuring and line breaking directly, then checks that labels and
// drawn glyphs on a panel agree with those measurements. Expected sizes are mostly computed from
// the same Font calls, so the label tests depend on the measuring tests at the top. Joined turns a
// layout's line ranges into one comparable string, and GlyphBox reduces a draw list to the
// rectangle its glyphs cover. A panel has to be laid out before bounds are read from it.
class TextTest : public Testing::UIFixture {};

// The ranges in the layout index into the text that was laid out, so the caller must pass that
// same text. A layout broken after "two" gives "one two|three": the space at the break belongs to
// neither line.
std::string Joined(std::string_view text, const TextLayoutResult& layout) {
    std::string out;
    for (const TextLine& line : layout.lines) {
        if (!out.empty()) out += "|";
        out += std::string(text.substr(line.begin, line.end - line.begin));
    }
    return out;
}

// Bounding box of the glyph quads in a draw list (vertices that sample the atlas off its white block).
Rect GlyphBox(const DrawList& list, float atlasSize) {
    // The box starts inside out so that the first glyph vertex sets all four edges. With no glyph
    // vertex the width stays negative, which the caller's check for a positive width catches.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const DrawVertex& v : list.vertices) {
        // Both coordinates must lie within 0.01 of texel position 1 for a vertex to be skipped; a
        // glyph vertex that shares just one of them still counts.
        if (std::fabs(v.u * atlasSize - 1) < 0.01f && std::fabs(v.v * atlasSize - 1) < 0.01f) continue;
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

TEST_F(TextTest, TheFontMeasuresTextInProportionToItsSize) {
    Font& font = *Font::Default();
    ASSERT_TRUE(font.loaded()) << "the DejaVu fonts are installed by scripts/setup";
    float hello = font.MeasureWidth("Hello", 20);
    EXPECT_GT(hello, 20);
    // Holds because advances simply add up: joining the two words brings no extra spacing between
    // "o" and "H".
    EXPECT_NEAR(font.MeasureWidth("HelloHello", 20), 2 * hello, 1e-3f);
    EXPECT_NEAR(font.MeasureWidth("Hello", 40), 2 * hello, 1e-3f);
    EXPECT_GT(Font::Default(FontFace::Bold)->MeasureWidth("Hello", 20), hello);
    // The ratio is 2384 / 2048, about 1.164, so size 20 gives a line of about 23.28.
    EXPECT_NEAR(font.LineHeight(20), 20 * (1901.0f + 483.0f) / 2048.0f, 0.01f);
    EXPECT_NEAR(font.MeasureWidth("é", 20), font.MeasureWidth("e", 20), 1e-3f);  // UTF-8 decoded, one glyph
}

TEST_F(TextTest, LinesBreakAtSpacesToFitTheWidth) {
    Font& font = *Font::Default();
    const float size = 20;
    float oneTwo = font.MeasureWidth("one two", size);
    struct Case {
        const char* name;
        const char* text;
        float width;
        bool wrap;
        const char* lines;
    };
    // The limit of oneTwo + 1 leaves one unit spare after "one two", so a further word cannot fit.
    // The width of 1000 leaves the newline as the sole reason to break, and the width of 10 would
    // force breaks if wrapping were on.
    const Case cases[] = {
        {"fits on one line", "one two", oneTwo + 1, true, "one two"},
        {"breaks before the word that does not fit", "one two three", oneTwo + 1, true, "one two|three"},
        {"keeps breaking", "one two one two one", oneTwo + 1, true, "one two|one two|one"},
        {"a forced break always breaks", "one\ntwo", 1000, true, "one|two"},
        {"without wrapping only forced breaks count", "one two three", 10, false, "one two three"},
        {"a word wider than the line overflows it", "extraordinarily", 10, true, "extraordinarily"},
        {"no limit, no break", "one two three", NAN, true, "one two three"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutResult layout = font.Layout(c.text, size, c.width, c.wrap);
        EXPECT_EQ(Joined(c.text, layout), c.lines);
        EXPECT_NEAR(layout.height, layout.lineHeight * static_cast<float>(layout.lines.size()), 1e-3f);
        for (const TextLine& line : layout.lines) {
            std::string_view part(c.text + line.begin, line.end - line.begin);
            // The stored width must cover exactly the line's own range, so a space dropped at a
            // break adds nothing to it.
            EXPECT_NEAR(line.width, font.MeasureWidth(part, size), 1e-3f);
        }
    }
}

TEST_F(TextTest, LabelsTakeTheSizeOfTheirTextAndWrapInANarrowBox) {
    auto panel = MakePanel();
    // The row aligned to flex-start keeps the first label from being stretched, so its text
    // decides both dimensions. The second label takes the 60px of its parent and must wrap.
    VisualElement* root =
        Show(*panel,
             "<VisualElement style='flex-direction: row; align-items: flex-start'>"
             "<Label name='Free' text='one two three'/></VisualElement>"
             "<VisualElement style='width: 60px'><Label name='Narrow' text='one two three'/></VisualElement>",
             "Label { font-size: 20px; padding: 2px }");
    Font& font = *Font::Default();
    float line = font.LineHeight(20);
    const Rect& free = root->Q("Free")->worldBound();
    // The extra 4 is the 2px padding on both sides.
    EXPECT_NEAR(free.width, font.MeasureWidth("one two three", 20) + 4, 0.01f);
    EXPECT_NEAR(free.height, line + 4, 0.01f);
    const Rect& narrow = root->Q("Narrow")->worldBound();
    EXPECT_FLOAT_EQ(narrow.width, 60);
    // Padding leaves 56px for text, which holds one word per line here: three lines of about 23.28
    // plus 4 make about 73.8.
    EXPECT_NEAR(narrow.height, 3 * line + 4, 0.01f);

    // New text lays out again.
    root->Q<Label>("Free")->SetText("one");
    // The new text shows in the bounds once the panel has been laid out again.
    panel->Layout();
    EXPECT_NEAR(root->Q("Free")->worldBound().width, font.MeasureWidth("one", 20) + 4, 0.01f);
}

TEST_F(TextTest, GlyphsAreDrawnWhereTheAlignmentPutsThem) {
    struct Case {
        const char* align;
        float expectLeft, expectCentre, expectRight;  // NaN: not checked
        bool middle;
    };
    const Case cases[] = {
        {"upper-left", 0, NAN, NAN, false},
        {"middle-center", NAN, 200, NAN, true},
        {"lower-right", NAN, NAN, 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        auto panel = MakePanel();
        // The label fills x from 0 to 400 and y from 0 to 100 of a fresh panel, so the table's 0,
        // 200 and 400 are its left edge, centre and right edge.
        VisualElement* root =
            Show(*panel, "<Label name='L' text='Hello'/>",
                 std::string("Label { position: absolute; width: 400px; height: 100px; font-size: 30px;"
                             " color: white; text-align: ") +
                     c.align + " }");
        Rect glyphs = GlyphBox(panel->BuildDrawList(), GlyphAtlas::SIZE);
        ASSERT_GT(glyphs.width, 0);
        // Side bearings keep the ink a pixel or two inside the text's advance box.
        if (!std::isnan(c.expectLeft)) {
            EXPECT_NEAR(glyphs.x, c.expectLeft, 4);
        }
        if (!std::isnan(c.expectCentre)) {
            EXPECT_NEAR(glyphs.center().x, c.expectCentre, 2);
        }
        if (!std::isnan(c.expectRight)) {
            EXPECT_NEAR(glyphs.xMax(), c.expectRight, 4);
        }
        float line = Font::Default()->LineHeight(30);
        if (c.middle) {
            // A line at size 30 is about 34.9 high, so the centred line spans about 32.5 to 67.5
            // and the ink must stay inside it.
            EXPECT_GE(glyphs.y, (100 - line) / 2);
            EXPECT_LE(glyphs.yMax(), (100 + line) / 2);
        }
        if (std::string(c.align) == "lower-right") {
            // The last line's box starts at about 65.1, and bottom-aligned ink may not rise above
            // that.
            EXPECT_GE(glyphs.y, 100 - line);
        }
        (void)root;
    }
}
