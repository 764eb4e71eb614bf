// Helpers for the picture reader's tests: a log recorder and compact text forms of parsed trees.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/vector/SVGRenderer/SVGAsset.h"
#include "game/vector/SVGRenderer/SVGGroup.h"
#include "game/vector/SVGRenderer/SVGPath.h"
#include "tests/support/LogRecorder.h"

namespace VectorTest {

using namespace PlimbeStudios::SVGRenderer;

// Records every log line while alive and keeps them off the test output.
class LogRecorder : public Testing::LogRecorder {
public:
    // The echo is one switch for the whole program. The destructor turns it on whatever it was
    // before, so recorders should not be nested if the outer one is to stay quiet.
    LogRecorder() { Engine::Log::SetEcho(false); }
    ~LogRecorder() { Engine::Log::SetEcho(true); }

    std::vector<std::string> Errors() const { return Only(Engine::LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Only(Engine::LogLevel::Warning); }
};

// Six significant digits without trailing zeros: 10.0f gives "10" and 0.1f gives "0.1", not the
// longer digits that show once it is widened to double. Values that differ beyond the sixth digit
// look alike in the expected texts.
inline std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

inline std::string Point(Vector2 point) { return Number(point.x) + "," + Number(point.y); }

// There is no default branch, so a compiler that checks enum switches can point out a newly added
// command type. The "?" is for values outside the listed ones.
inline const char* CommandName(SVGPath::CommandType type) {
    switch (type) {
        case SVGPath::CommandType::MoveTo:
            return "M";
        case SVGPath::CommandType::LineTo:
            return "L";
        case SVGPath::CommandType::VerticalLine:
            return "V";
        case SVGPath::CommandType::HorizontalLine:
            return "H";
        case SVGPath::CommandType::CurveTo:
            return "C";
        case SVGPath::CommandType::SmoothCurveTo:
            return "S";
        case SVGPath::CommandType::Close:
            return "Z";
        case SVGPath::CommandType::Dot:
            return "Dot";
        case SVGPath::CommandType::Circle:
            return "Circle";
        case SVGPath::CommandType::Polygon:
            return "Polygon";
        case SVGPath::CommandType::Rect:
            return "Rect";
        case SVGPath::CommandType::Ellipse:
            return "Ellipse";
    }
    return "?";
}

// "M(0,0) C(1,1 2,1 3,0) Rect[1 2 3 4 0 0]": points in parentheses, other numbers in brackets.
inline std::string DescribeCommands(const std::vector<SVGPath::PathCommand>& commands) {
    std::string text;
    for (const auto& command : commands) {
        if (!text.empty()) text += ' ';
        text += CommandName(command.Command);
        // A polygon gets its parentheses even without points, so an empty one reads "Polygon()".
        // Other commands without points show just their name and any brackets.
        if (!command.Points.empty() || command.Command == SVGPath::CommandType::Polygon) {
            text += '(';
            for (std::size_t i = 0; i < command.Points.size(); ++i) text += (i ? " " : "") + Point(command.Points[i]);
            text += ')';
        }
        if (!command.NonPoints.empty()) {
            text += '[';
            for (std::size_t i = 0; i < command.NonPoints.size(); ++i) {
                text += (i ? " " : "") + Number(command.NonPoints[i]);
            }
            text += ']';
        }
    }
    return text;
}

// Parts appear when their flag is set, always in the same order: "#a.b evenodd fill=#ff0000ff". A
// value whose flag is off is left out, whatever it holds.
inline std::string DescribeMetadata(const SVGMetadata& metadata) {
    std::string text;
    if (metadata.hasId) text += "#" + metadata.idName;
    if (metadata.hasClass) text += "." + metadata.className;
    if (metadata.hasFillRule) text += metadata.fillRule == FillRule::EvenOdd ? " evenodd" : " nonzero";
    if (metadata.hasColor) {
        const Color& c = metadata.color;
        char hex[16];
        // Rounds to the nearest byte instead of cutting off: 0.5 * 255 is 127.5 and gives 128,
        // written as 80. Truncating could turn a channel read from hex into the byte below it.
        auto byte = [](float channel) { return static_cast<int>(std::lround(channel * 255.0f)); };
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
        text += std::string(" fill=") + hex;
    }
    return text;
}

// Groups as g<metadata>[children], paths as p<metadata>(commands), siblings separated by blanks.
inline std::string DescribeNode(const SVGNode& node) {
    // AsGroup gives null for a node that is no group; such a node is then taken to be a path
    // without a further check. A third kind of node would need its own branch here.
    if (const SVGGroup* group = node.AsGroup()) {
        std::string text = "g" + DescribeMetadata(node.metaData) + "[";
        for (std::size_t i = 0; i < group->SubNodes.size(); ++i) {
            text += (i ? " " : "") + DescribeNode(*group->SubNodes[i]);
        }
        return text + "]";
    }
    const SVGPath* path = node.AsPath();
    return "p" + DescribeMetadata(node.metaData) + "(" + DescribeCommands(path->commandList) + ")";
}

// Top-level nodes are joined by blanks like the children of a group, so an asset without nodes
// gives an empty text.
inline std::string DescribeTree(const SVGAsset& asset) {
    std::string text;
    for (std::size_t i = 0; i < asset.nodes.size(); ++i) text += (i ? " " : "") + DescribeNode(*asset.nodes[i]);
    return text;
}

// The first path in document order, or null when there is none.
inline const SVGPath* FirstPath(const SVGNode& node) {
    if (const SVGPath* path = node.AsPath()) return path;
    // Reached when the node is no path, so it must be a group. Each child is searched to its full
    // depth before the next sibling, which gives document order.
    for (const auto& child : node.AsGroup()->SubNodes) {
        if (const SVGPath* path = FirstPath(*child)) return path;
    }
    return nullptr;
}

// Searches the top-level nodes in turn and stops at the first hit. The pointer refers into the
// asset's tree, so the asset must outlive its use.
inline const SVGPath* FirstPath(const SVGAsset& asset) {
    for (const auto& node : asset.nodes) {
        if (const SVGPath* path = FirstPath(*node)) return path;
    }
    return nullptr;
}

}  // namespace VectorTest
