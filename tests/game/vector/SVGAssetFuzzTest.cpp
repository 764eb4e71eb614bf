#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/DrawMesh.h"
#include "game/vector/SVGRenderer/SVGAsset.h"
#include "game/vector/SVGRenderer/SVGElement.h"
#include "tests/game/vector/VectorTestSupport.h"

namespace {

using namespace PlimbeStudios::SVGRenderer;
using VectorTest::LogRecorder;

// A picture that uses every part of the reader, as the seed the mutations start from.
const char* const SEED = R"(<svg width="64px" height="64" viewBox="0 0 64 64">
  <defs><style><![CDATA[.a{fill:#f00;stroke:blue;stroke-width:2px}
    #b,.c{fill:rgb(0,128,255);opacity:.5}]]></style></defs>
  <style>.d{stroke-opacity:0.5}</style>
  <g id="b" fill="#0f08" fill-rule="evenodd" style="fill:lime;opacity:0.75">
    <path class="a" d="M10 10 l5 0 l0 5 z m2 2 H20 v3 C1 1 2 1 3 0 S5 -1 6 0 c0 0 0 0 0 0 s1 1 2 2 Z"/>
    <g class="c"><circle cx="32" cy="32" r="8"/><ellipse cx="5" cy="6" rx="2"/></g>
    <rect x="1" y="2" width="3" height="4" rx="1"/>
    <polygon points="0,0 10,0 10,10 0,10"/>
  </g>
  <text>skipped</text><!-- comment -->
</svg>)";

const char* const TOKENS[] = {"<g>",      "</g>",    "<path d=\"", "\"",  "<",  ">",     "/>",
                              "M",        "c",       "s",          "z",   "-",  ".",     "e",
                              "1e39",     "{",       "}",          ";",   ":",  ",",     "<style>",
                              "</style>", "<defs>",  "<![CDATA[",  "]]>", "&",  "&#0;",  "#",
                              "rgb(",     "fill=\"", "viewBox=\"", " ",   "\n", "<svg>", "<circle r=\"",
                              "\xff"};

// Every command must carry the numbers its kind promises: the drawing indexes them unchecked.
void ExpectWellFormed(const SVGNode& node) {
    if (const SVGGroup* group = node.AsGroup()) {
        for (const auto& child : group->SubNodes) {
            ASSERT_NE(child, nullptr);
            ExpectWellFormed(*child);
        }
        return;
    }
    using Type = SVGPath::CommandType;
    for (const auto& command : node.AsPath()->commandList) {
        std::size_t points = 0;
        std::size_t numbers = 0;
        switch (command.Command) {
            case Type::MoveTo:
            case Type::LineTo:
            case Type::VerticalLine:
            case Type::HorizontalLine:
            case Type::Close:
            case Type::Dot:
                points = 1;
                break;
            case Type::CurveTo:
            case Type::SmoothCurveTo:
                points = 3;
                break;
            case Type::Polygon:
                points = command.Points.size();
                break;
            case Type::Circle:
                numbers = 3;
                break;
            case Type::Rect:
                numbers = 6;
                break;
            case Type::Ellipse:
                numbers = 4;
                break;
        }
        ASSERT_EQ(command.Points.size(), points);
        ASSERT_EQ(command.NonPoints.size(), numbers);
    }
}

// Triangles whose corners all exist, in parts that add up to the whole mesh.
void ExpectWellFormed(const Engine::UI::DrawMesh& mesh) {
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    std::size_t indices = 0;
    for (std::size_t p = 0; p < mesh.parts.size(); ++p) {
        const auto& part = mesh.parts[p];
        indices += part.indexCount;
        for (std::size_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i) {
            ASSERT_GE(mesh.indices[i], part.firstVertex);
            ASSERT_LT(mesh.indices[i], mesh.VertexEnd(p));
        }
    }
    ASSERT_EQ(indices, mesh.indices.size());
}

// Whatever the reader lets through (a failed parse keeps what it read) is drawn as an element
// draws it, stroked too, so the painter meets the garbage geometry as well. `variant` varies the
// scale: the box, the picture's own size (which may be anything), one scale for both axes.
void ParseAndCheck(const std::string& text, unsigned variant = 0) {
    SVGAsset asset(text);
    asset.ParseSVG();
    for (const auto& node : asset.nodes) ExpectWellFormed(*node);
    // Selector lookups must work whatever the sheet was.
    for (const auto& selector : asset.styleSelectors) {
        ASSERT_TRUE(asset.SelectorDictionary().contains(selector.id));
        ASSERT_EQ(selector.properties.size(), selector.propertyTypes.size());
    }
    SVGElement::DrawSettings settings;
    settings.useDefaultColor = true;
    settings.outlineWidth = 1.5f;
    settings.resize = variant % 2 == 0;
    settings.maintainAspect = variant % 3 == 0;
    Engine::UI::DrawMesh mesh;
    SVGElement::Triangulate(asset, mesh, {48, 48}, settings, 0.25f);
    ExpectWellFormed(mesh);
}

TEST(SVGAssetFuzz, TruncatedPicturesNeverBreakReadingOrDrawing) {
    LogRecorder log;
    const std::string seed = SEED;
    for (std::size_t length = 0; length <= seed.size(); ++length) {
        ParseAndCheck(seed.substr(0, length), static_cast<unsigned>(length));
    }
}

TEST(SVGAssetFuzz, MutatedPicturesNeverBreakReadingOrDrawing) {
    LogRecorder log;
    std::mt19937 random(7301);
    const std::string seed = SEED;
    for (int iteration = 0; iteration < 1500; ++iteration) {
        std::string text = seed;
        int edits = 1 + static_cast<int>(random() % 8);
        for (int edit = 0; edit < edits; ++edit) {
            std::size_t at = random() % (text.size() + 1);
            switch (random() % 4) {
                case 0:
                    text.insert(at, TOKENS[random() % std::size(TOKENS)]);
                    break;
                case 1:
                    if (at < text.size()) text.erase(at, 1 + random() % 16);
                    break;
                case 2:
                    if (at < text.size()) text[at] = static_cast<char>(random() % 256);
                    break;
                default: {
                    // Duplicate a slice, which makes deep nesting and long runs of arguments.
                    std::size_t from = random() % text.size();
                    std::string slice = text.substr(from, 1 + random() % 64);
                    for (unsigned repeat = random() % 20; repeat > 0; --repeat) text.insert(at, slice);
                    break;
                }
            }
        }
        ParseAndCheck(text, static_cast<unsigned>(iteration));
    }
}

// Well-formed XML whose values are garbage, so every value reader sees the noise.
TEST(SVGAssetFuzz, GarbledValuesNeverBreakReadingOrDrawing) {
    LogRecorder log;
    std::mt19937 random(99);
    auto noise = [&random](std::string_view alphabet, std::size_t maxLength) {
        std::string text(random() % (maxLength + 1), ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        return text;
    };
    const std::string_view pathAlphabet = "MmLlHhVvCcSsZzAaQqTt0123456789.-+eE ,\t\n";
    const std::string_view styleAlphabet = ".#abAB01_-,{}:; \nfilstrokewdthpacy()%";
    const std::string_view colourAlphabet = "#0123456789abcdefgrnoptuxARGB(),.% /";
    const std::string_view numberAlphabet = "0123456789.-+eE ,ptx%";
    for (int iteration = 0; iteration < 2000; ++iteration) {
        std::string text = "<svg width=\"" + noise(numberAlphabet, 6) + "\" height=\"" + noise(numberAlphabet, 6) +
                           "\" viewBox=\"" + noise(numberAlphabet, 16) + "\"><style>" + noise(styleAlphabet, 80) +
                           "</style><g class=\"" + noise(styleAlphabet, 4) + "\" fill=\"" + noise(colourAlphabet, 12) +
                           "\" style=\"" + noise(styleAlphabet, 24) + "\"><path d=\"" + noise(pathAlphabet, 120) +
                           "\"/><polygon points=\"" + noise(numberAlphabet, 40) + "\"/><rect rx=\"" +
                           noise(numberAlphabet, 4) + "\"/><circle cx=\"" + noise(numberAlphabet, 3) +
                           "\" cy=\"1\" r=\"1\"/></g></svg>";
        // Without a width the root's size and view box cannot fail, so the body is always read.
        if (iteration % 2 == 0) text = "<svg>" + text.substr(text.find("><style>") + 1);
        ParseAndCheck(text, static_cast<unsigned>(iteration / 2));
    }
}

}  // namespace
