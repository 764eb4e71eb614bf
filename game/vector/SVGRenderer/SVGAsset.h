// A picture given as SVG text and the tree of groups and paths read from it for drawing.
//
// The reader takes a subset of SVG: the root "svg" element's width, height and viewBox; groups
// ("g"); "path" (commands M, L, H, V, C, S, Z in both cases), "circle", "ellipse", "rect" with
// rounded corners and "polygon"; fill colours and fill rules given as attributes or inline styles;
// class and id attributes; and style sheets ("style", also inside "defs") of class and id selectors
// giving fill, stroke, stroke-width, opacity and stroke-opacity. Other elements are skipped. Each
// top-level child node of the root becomes one wrapper group in nodes, even when it adds nothing.
// Coordinates stay in picture units (y down); the drawing scales them.
//
// Errors are logged with the prefix "SVGImporter:". Malformed XML, a missing "svg" element, a
// viewBox without four numbers separated by single blanks, a width without a height, a circle
// missing cx, cy or r, a shape attribute that is not a number, or a broken limit below stop the
// parse: ParseSVG returns false and nodes keep the top-level nodes read before the fault.
//
// Limits, so that a hostile or broken file costs bounded time, memory and stack:
//   MAX_CONTENT_LENGTH     bytes of svgContent
//   MAX_DEPTH              levels of groups inside the root's children
//   MAX_NODES              XML nodes read (elements, text, comments)
//   MAX_PATH_DATA_LENGTH   characters of one path's "d"
//   MAX_STYLE_SHEET_LENGTH characters of one style sheet's text
//   MAX_STYLE_RULE_LENGTH  characters of one style rule up to and including its "}" (any text
//                          between two "}" counts)
// Style sheets are scanned in one pass each (StyleSheetScanner), so all the sheets a picture may
// hold read in time proportional to their length.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/vector/SVGRenderer/SVGGroup.h"
#include "game/vector/SVGRenderer/SVGMetadata.h"
#include "game/vector/SVGRenderer/SVGNode.h"
#include "game/vector/SVGRenderer/SVGStyleSelector.h"
#include "game/vector/SVGRenderer/VectorTypes.h"

namespace pugi {
class xml_node;
}

namespace PlimbeStudios::SVGRenderer {

class SVGAsset {
public:
    static constexpr std::size_t MAX_CONTENT_LENGTH = 256 * 1024;
    static constexpr int MAX_DEPTH = 32;
    static constexpr int MAX_NODES = 10000;
    static constexpr std::size_t MAX_PATH_DATA_LENGTH = 32 * 1024;
    static constexpr std::size_t MAX_STYLE_SHEET_LENGTH = 8 * 1024;
    static constexpr std::size_t MAX_STYLE_RULE_LENGTH = 1024;

    SVGAsset() = default;
    explicit SVGAsset(std::string content) : svgContent(std::move(content)) {}
    SVGAsset(SVGAsset&&) = default;
    SVGAsset& operator=(SVGAsset&&) = default;

    // The picture's coordinate box; its origin is not subtracted when drawing.
    Rect viewBox;
    // The picture's own width and height (512 x 512 when the root gives no width).
    Vector2 dimensions;
    // The SVG text, authored.
    std::string svgContent;
    // One group per top-level child node of the root element.
    std::vector<std::unique_ptr<SVGNode>> nodes;
    std::vector<SVGStyleSelector> styleSelectors;

    // Rebuilds viewBox, dimensions, nodes and styleSelectors from svgContent. False when the parse
    // stopped on an error (logged).
    bool ParseSVG();

    // Selector text (".name", "#name") to selector; built from styleSelectors on first use after a
    // parse and kept until the next one.
    const std::unordered_map<std::string, SVGStyleSelector>& SelectorDictionary() const;

    // The steps of ParseSVG; each returns false when the parse must stop (the error is logged).
    // At depth 0 group is the wrapper of a top-level node, which the caller keeps.
    bool TryParseChildData(pugi::xml_node child, SVGGroup& group, int depth);
    // Reads the whole text content of node as a style sheet. When it yields selectors they replace
    // styleSelectors; selectors named by several rules gather the properties of all of them.
    bool TryCreateStyleVariables(pugi::xml_node node);
    void TrySetMetadata(SVGMetadata& metadata, pugi::xml_node child);
    bool AddPathToGroup(SVGGroup& group, pugi::xml_node child);

private:
    int _nodesRead = 0;
    mutable std::optional<std::unordered_map<std::string, SVGStyleSelector>> _selectorDictionary;
};

}  // namespace PlimbeStudios::SVGRenderer
