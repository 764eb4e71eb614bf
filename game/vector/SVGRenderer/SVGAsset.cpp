/*
 * Turns SVG text into a tree of groups and paths plus a list of style selectors. ParseSVG resets
 * the results, loads the XML, settles the coordinate box and size, then hands each non-blank child
 * of the root to TryParseChildData, which recurses through groups, sends style text to
 * TryCreateStyleVariables and shapes to AddPathToGroup. Errors travel upward as false: the step
 * that finds one logs it through Fail, and its callers stop at once. Selectors are only collected
 * here; nodes keep their class and id as text, and SelectorDictionary serves the lookup later.
 */
#include "game/vector/SVGRenderer/SVGAsset.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "game/vector/SVGRenderer/InvariantNumber.h"
#include "game/vector/SVGRenderer/SVGPath.h"
#include "game/vector/SVGRenderer/SVGText.h"
#include "game/vector/SVGRenderer/StyleSheetScanner.h"
#include "game/vector/SVGRenderer/WebColor.h"

namespace PlimbeStudios::SVGRenderer {

namespace {

// Comments and processing instructions are nodes of the picture too: at the top level each one
// gives a wrapper group, like any other child node of the root.
constexpr unsigned int PARSE_OPTIONS = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

// Used for both sides when the root's width is absent or empty; a height given alone is then not
// read.
constexpr float DEFAULT_SIZE = 512.0f;

bool Fail(const std::string& message) {
    Engine::Log::Error("SVGImporter: " + message);
    return false;
}

bool IsBlank(pugi::xml_node node) {
    if (node.type() != pugi::node_pcdata) return false;
    return SVGText::Trim(node.value()).empty();
}

// The element's lower-cased name; empty for text, comments and instructions, whose names (if any)
// are no element names.
std::string ElementName(pugi::xml_node node) {
    if (node.type() != pugi::node_element) return {};
    // Lower-casing lets an element written PATH count as "path"; the search for the root "svg"
    // stays case-sensitive.
    return SVGText::ToLower(node.name());
}

bool IsShapeName(const std::string& name) {
    return name == "path" || name == "circle" || name == "polygon" || name == "rect" || name == "ellipse";
}

// Text and character data of node and all its descendants, in document order. Returns false as
// soon as the text grows past limit, so a huge element is never copied whole.
bool TextContent(pugi::xml_node node, std::size_t limit, std::string& text) {
    text.clear();
    // Walks by child, sibling and parent links instead of recursion, so deep nesting costs no
    // stack.
    pugi::xml_node current = node.first_child();
    while (current && current != node) {
        if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata) {
            text += current.value();
            if (text.size() > limit) return false;
        }
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current != node && !current.next_sibling()) current = current.parent();
        // Climbing may have ended at node itself, whose siblings are outside the content and must
        // not be entered.
        if (current != node) current = current.next_sibling();
    }
    return true;
}

// In "a}bcd}" the stretches between braces are 1, 3 and 0 long, so the result is 3. The loop runs
// while start equals the size as well, which covers the empty stretch after a final separator;
// empty text gives 0.
std::size_t LongestStretchWithout(std::string_view text, char separator) {
    std::size_t longest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

// The comparison is exact, so name must arrive trimmed and lower-cased. type is left alone when
// the name is unknown.
bool TryPropertyType(const std::string& name, StylePropertyType& type) {
    static constexpr std::pair<std::string_view, StylePropertyType> NAMES[] = {
        {"fill", StylePropertyType::FillColor},
        {"stroke", StylePropertyType::StrokeColor},
        {"stroke-width", StylePropertyType::StrokeWidth},
        {"opacity", StylePropertyType::FillOpacity},
        {"stroke-opacity", StylePropertyType::StrokeOpacity},
    };
    for (const auto& [known, knownType] : NAMES) {
        if (name == known) {
            type = knownType;
            return true;
        }
    }
    return false;
}

// A shape's number attribute: absent reads as 0; present, it must be a number.
bool ReadShapeNumber(pugi::xml_node element, const char* name, float& value) {
    value = 0.0f;
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return true;
    if (InvariantNumber::TryParse(attribute.value(), value)) return true;
    return Fail(std::string(element.name()) + " attribute " + name + "=" + SVGText::Quote(attribute.value()) +
                " is not a number");
}

// Keeps empty parts and returns at least one: "a,,b" gives "a", "" and "b", and empty text gives
// one empty part. The parts are views, so text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

bool SVGAsset::ParseSVG() {
    // Everything from an earlier parse is dropped first, so a failed call leaves no old nodes
    // behind, and the node count starts again.
    nodes.clear();
    styleSelectors.clear();
    viewBox = {};
    dimensions = {};
    _selectorDictionary.reset();
    _nodesRead = 0;

    if (svgContent.size() > MAX_CONTENT_LENGTH) {
        return Fail("the picture text is " + std::to_string(svgContent.size()) + " bytes, more than the " +
                    std::to_string(MAX_CONTENT_LENGTH) + " allowed");
    }
    // load_buffer parses a copy, so svgContent stays as it was. The attribute texts viewed below
    // live in document and last only for this call.
    pugi::xml_document document;
    pugi::xml_parse_result result =
        document.load_buffer(svgContent.data(), svgContent.size(), PARSE_OPTIONS, pugi::encoding_auto);
    if (!result) {
        return Fail(std::string("the picture text is not well-formed XML: ") + result.description() + " at offset " +
                    std::to_string(result.offset));
    }
    // The search goes depth first through the whole document, so the first "svg" element found is
    // taken even when it is not the outermost element.
    pugi::xml_node root = document.find_node(
        [](pugi::xml_node node) { return node.type() == pugi::node_element && std::strcmp(node.name(), "svg") == 0; });
    if (!root) return Fail("the picture has no svg element");

    std::string_view viewBoxText = root.attribute("viewBox").value();
    bool hasViewBox = !viewBoxText.empty();
    if (hasViewBox) {
        std::vector<std::string_view> items = Split(viewBoxText, ' ');
        float values[4] = {};
        bool read = items.size() >= 4;
        for (std::size_t i = 0; read && i < 4; ++i) read = InvariantNumber::TryParse(items[i], values[i]);
        if (!read) {
            return Fail("viewBox " + SVGText::Quote(viewBoxText) + " needs four numbers separated by single blanks");
        }
        viewBox = {values[0], values[1], values[2], values[3]};
    }

    pugi::xml_attribute width = root.attribute("width");
    if (std::string_view(width.value()).empty()) {
        dimensions = {DEFAULT_SIZE, DEFAULT_SIZE};
    } else {
        pugi::xml_attribute height = root.attribute("height");
        if (!height) return Fail("the svg element has a width but no height");
        // A size in other units (%, em) reads as 0, like any size that does not read.
        float w = 0.0f;
        float h = 0.0f;
        if (!InvariantNumber::TryParseWithoutUnits(width.value(), w)) w = 0.0f;
        if (!InvariantNumber::TryParseWithoutUnits(height.value(), h)) h = 0.0f;
        dimensions = {w, h};
    }
    // Without a viewBox the picture's own size becomes the box: width 100 and height 50 give 0, 0,
    // 100, 50. This has to follow the reading of the size.
    if (!hasViewBox) viewBox = {0.0f, 0.0f, dimensions.x, dimensions.y};

    for (pugi::xml_node child : root.children()) {
        if (IsBlank(child)) continue;
        auto wrapper = std::make_unique<SVGGroup>();
        if (!TryParseChildData(child, *wrapper, 0)) return false;
        // A wrapper joins nodes only once its whole subtree has been read, so a failed parse
        // leaves no half-read group.
        nodes.push_back(std::move(wrapper));
    }
    return true;
}

const std::unordered_map<std::string, SVGStyleSelector>& SVGAsset::SelectorDictionary() const {
    // The first call after a reset fills the mutable cache, even on a const asset. The map holds
    // copies, so a change made to styleSelectors by hand is not seen until the next reset.
    if (!_selectorDictionary) {
        _selectorDictionary.emplace();
        for (const SVGStyleSelector& selector : styleSelectors) _selectorDictionary->emplace(selector.id, selector);
    }
    return *_selectorDictionary;
}

// Handles one node and descends only into "g"; the children of other elements, shapes included,
// are not visited as nodes. A node that adds nothing still returns true, since false ends the
// whole parse.
bool SVGAsset::TryParseChildData(pugi::xml_node child, SVGGroup& group, int depth) {
    if (!child || IsBlank(child)) return true;
    // Blank text has returned above and is not counted; node 10000 still passes and the next one
    // stops the parse.
    if (++_nodesRead > MAX_NODES) return Fail("the picture has more than " + std::to_string(MAX_NODES) + " nodes");
    // A top-level node has depth 0 and each enclosing group adds 1, so nodes at depth 32 are read
    // and one at 33 stops the parse. This bounds the recursion here and that of the later drawing.
    if (depth > MAX_DEPTH) {
        return Fail("groups are nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    }
    std::string name = ElementName(child);

    if (name == "defs") {
        // The whole text of the defs is the sheet, so one read covers every style inside it;
        // reading it again per style element would only repeat the same work.
        bool hasStyle = std::any_of(child.children().begin(), child.children().end(),
                                    [](pugi::xml_node c) { return ElementName(c) == "style"; });
        if (hasStyle && !TryCreateStyleVariables(child)) return false;
    }
    if (name == "style" && !TryCreateStyleVariables(child)) return false;
    if (name == "g") {
        auto subGroup = std::make_unique<SVGGroup>();
        SVGGroup* added = subGroup.get();
        TrySetMetadata(added->metaData, child);
        group.Add(std::move(subGroup));
        for (pugi::xml_node grandChild : child.children()) {
            if (!TryParseChildData(grandChild, *added, depth + 1)) return false;
        }
    }
    if (IsShapeName(name) && !AddPathToGroup(group, child)) return false;
    return true;
}

// Merges rules by selector text, with index mapping each text to its place in found. In
// ".a{fill:red} .b,.a{stroke:blue}" the second rule makes a new .b and gives the stroke to the
// existing .a.
bool SVGAsset::TryCreateStyleVariables(pugi::xml_node node) {
    std::string sheet;
    if (!TextContent(node, MAX_STYLE_SHEET_LENGTH, sheet)) {
        return Fail("a style sheet is longer than the " + std::to_string(MAX_STYLE_SHEET_LENGTH) +
                    " characters allowed");
    }
    if (SVGText::Trim(sheet).empty()) return true;
    // A rule ends at its first "}", so no match can be longer than a stretch without one plus it.
    if (LongestStretchWithout(sheet, '}') >= MAX_STYLE_RULE_LENGTH) {
        return Fail("a style rule (or the text between two rules) is longer than the " +
                    std::to_string(MAX_STYLE_RULE_LENGTH) + " characters allowed");
    }

    // Blanks are allowed around the commas of a selector list: ".a, .b" names both selectors.
    std::vector<StyleSheetScanner::Rule> rules;
    StyleSheetScanner::Rules(sheet, rules);
    std::vector<StyleSheetScanner::Declaration> scanned;
    std::vector<SVGStyleSelector> found;
    std::unordered_map<std::string, std::size_t> index;
    for (const StyleSheetScanner::Rule& rule : rules) {
        StyleSheetScanner::Declarations(rule.block, scanned);
        std::vector<std::pair<StylePropertyType, std::string>> declarations;
        for (const StyleSheetScanner::Declaration& declaration : scanned) {
            StylePropertyType type{};
            if (TryPropertyType(SVGText::ToLower(SVGText::Trim(declaration.name)), type)) {
                declarations.emplace_back(type, std::string(SVGText::Trim(declaration.value)));
            }
        }

        // Set by the first selector this rule makes, and then left set for the rest of the rule.
        bool madeNew = false;
        for (std::string_view part : Split(rule.selectors, ',')) {
            std::string text(SVGText::Trim(part));
            std::optional<SVGStyleSelector> fresh;
            // Points into found or at fresh. found grows only after the last use of this pointer,
            // so a reallocation cannot leave it dangling.
            SVGStyleSelector* selector = nullptr;
            if (auto known = index.find(text); known != index.end()) {
                selector = &found[known->second];
            } else {
                fresh.emplace();
                fresh->id = text;
                selector = &*fresh;
                madeNew = true;
            }
            for (const auto& [type, value] : declarations) selector->AddProperty(type, value);
            // A selector left without known properties is not stored, so a sheet of unsupported
            // declarations yields nothing.
            if (selector->NumProperties() > 0 && madeNew) {
                if (index.contains(text)) {
                    // The properties were merged into the known selector all the same.
                    Engine::Log::Error("SVGImporter: Tried to import style but selectorId " + text + " is duplicated!");
                } else {
                    index.emplace(text, found.size());
                    found.push_back(std::move(*fresh));
                }
            }
        }
    }
    // An empty result keeps the selectors of an earlier sheet. Any other replaces them, so the
    // dictionary built from the old list has to go.
    if (!found.empty()) {
        styleSelectors = std::move(found);
        _selectorDictionary.reset();
    }
    return true;
}

// Later steps override earlier ones: the fill attribute first, then the inline style from left to
// right. Values that do not parse are passed over, so bad paint never stops the parse.
void SVGAsset::TrySetMetadata(SVGMetadata& metadata, pugi::xml_node child) {
    Color color;
    if (pugi::xml_attribute fill = child.attribute("fill"); fill && WebColor::TryParse(fill.value(), color)) {
        metadata.hasColor = true;
        metadata.color = color;
    }
    if (pugi::xml_attribute rule = child.attribute("fill-rule"); rule && SVGText::ToLower(rule.value()) == "evenodd") {
        metadata.hasFillRule = true;
        metadata.fillRule = FillRule::EvenOdd;
    }
    if (pugi::xml_attribute style = child.attribute("style")) {
        for (std::string_view part : Split(style.value(), ';')) {
            std::vector<std::string_view> pieces = Split(part, ':');
            // Skips the empty part after a trailing ";" and any declaration without exactly one
            // colon.
            if (pieces.size() != 2) continue;
            std::string name = SVGText::ToLower(SVGText::Trim(pieces[0]));
            std::string_view value = SVGText::Trim(pieces[1]);
            float opacity = 0.0f;
            if (name == "fill" && WebColor::TryParse(value, color)) {
                // An inline fill sets the colour but keeps the alpha an attribute or opacity gave.
                metadata.hasColor = true;
                metadata.color = {color.r, color.g, color.b, metadata.color.a};
            } else if (name == "opacity" && InvariantNumber::TryParse(value, opacity)) {
                metadata.hasColor = true;
                // An opacity of 1.5 is held to 1. Since an inline fill keeps the alpha,
                // "opacity:0.5;fill:red" and the reverse order both end at 0.5.
                metadata.color.a = std::clamp(opacity, 0.0f, 1.0f);
            }
        }
    }
    if (pugi::xml_attribute className = child.attribute("class")) {
        metadata.className = className.value();
        metadata.hasClass = true;
    }
    if (pugi::xml_attribute id = child.attribute("id")) {
        metadata.idName = id.value();
        metadata.hasId = true;
    }
}

// Builds the path apart from the tree and adds it last, so a shape with a bad attribute leaves
// nothing in the group.
bool SVGAsset::AddPathToGroup(SVGGroup& group, pugi::xml_node child) {
    auto path = std::make_unique<SVGPath>();
    TrySetMetadata(path->metaData, child);
    std::string name = ElementName(child);

    if (name == "circle") {
        pugi::xml_attribute cx = child.attribute("cx");
        pugi::xml_attribute cy = child.attribute("cy");
        pugi::xml_attribute r = child.attribute("r");
        // Unlike an ellipse or a rect, whose missing numbers read as 0, a circle must give all
        // three.
        if (!cx || !cy || !r) return Fail("a circle needs cx, cy and r");
        if (!path->AddCircle(cx.value(), cy.value(), r.value())) {
            return Fail("circle cx=" + SVGText::Quote(cx.value()) + " cy=" + SVGText::Quote(cy.value()) +
                        " r=" + SVGText::Quote(r.value()) + " are not all numbers");
        }
    } else if (name == "ellipse") {
        float cx = 0.0f, cy = 0.0f, rx = 0.0f, ry = 0.0f;
        if (!ReadShapeNumber(child, "cx", cx) || !ReadShapeNumber(child, "cy", cy) ||
            !ReadShapeNumber(child, "rx", rx) || !ReadShapeNumber(child, "ry", ry)) {
            return false;
        }
        // One radius alone gives a round shape: rx 5 with ry absent or 0 becomes 5 by 5. Two zeros
        // stay zeros.
        if (ry == 0.0f && rx > 0.0f) ry = rx;
        if (rx == 0.0f && ry > 0.0f) rx = ry;
        path->AddEllipse(cx, cy, rx, ry);
    } else if (name == "polygon") {
        path->AddPoly(child.attribute("points").value());
    } else if (name == "rect") {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f, rx = 0.0f, ry = 0.0f;
        if (!ReadShapeNumber(child, "x", x) || !ReadShapeNumber(child, "y", y) || !ReadShapeNumber(child, "width", w) ||
            !ReadShapeNumber(child, "height", h) || !ReadShapeNumber(child, "rx", rx) ||
            !ReadShapeNumber(child, "ry", ry)) {
            return false;
        }
        path->AddRect(x, y, w, h, rx, ry);
    } else if (name == "path") {
        std::string_view d = child.attribute("d").value();
        // A path without data draws nothing; it is dropped rather than kept empty.
        if (d.empty()) return true;
        if (d.size() > MAX_PATH_DATA_LENGTH) {
            return Fail("path data of " + std::to_string(d.size()) + " characters is longer than the " +
                        std::to_string(MAX_PATH_DATA_LENGTH) + " allowed");
        }
        path->ParsePathData(d);
    }
    group.Add(std::move(path));
    return true;
}

}  // namespace PlimbeStudios::SVGRenderer
