// A drawable node of a parsed picture: a list of path commands and shapes in picture coordinates.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/vector/SVGRenderer/SVGNode.h"
#include "game/vector/SVGRenderer/VectorTypes.h"

namespace PlimbeStudios::SVGRenderer {

class SVGPath : public SVGNode {
public:
    // What each command holds:
    //   MoveTo, LineTo, VerticalLine, HorizontalLine  Points [end]
    //   CurveTo, SmoothCurveTo                        Points [control 1, control 2, end]
    //   Close, Dot                                    Points [current point]
    //   Polygon                                       Points: the corners in order (may be empty)
    //   Circle                                        NonPoints [cx, cy, r]
    //   Rect                                          NonPoints [x, y, width, height, rx, ry]
    //   Ellipse                                       NonPoints [cx, cy, rx, ry]
    // Every point is absolute: relative path data is resolved while reading.
    enum class CommandType : std::int32_t {
        MoveTo = 0,
        LineTo = 1,
        VerticalLine = 2,
        HorizontalLine = 3,
        CurveTo = 4,
        SmoothCurveTo = 5,
        Close = 6,
        Dot = 7,
        Circle = 8,
        Polygon = 9,
        Rect = 10,
        Ellipse = 11,
    };

    struct PathCommand {
        CommandType Command = CommandType::MoveTo;
        std::vector<Vector2> Points;
        std::vector<float> NonPoints;
        // The source command ("l:5 0"), for diagnostics; null for shapes. Shared by every
        // command built from one source command, so implicit repeats do not copy it each time.
        std::shared_ptr<const std::string> debug;
    };

    // Closer than this to the current point, a line or a cubic is not drawn.
    static constexpr float EPSILON = 0.001f;

    std::vector<PathCommand> commandList;

    // Commands M, L, H, V, C, S and Z in both cases. A command whose numbers run out (or whose
    // number is beyond float range) logs "Could not build path command: ..." and keeps the
    // segments it built before; reading goes on with the next command.
    void ParsePathData(std::string_view d);
    // False, adding nothing, when one of the texts is not a number.
    bool AddCircle(std::string_view cx, std::string_view cy, std::string_view r);
    void AddEllipse(float cx, float cy, float rx, float ry);
    // Corners written "x,y" separated by whitespace; a corner that does not read is skipped.
    void AddPoly(std::string_view pointsString);
    // A zero ry takes rx and a zero rx takes ry, as for an ellipse.
    void AddRect(float x, float y, float w, float h, float rx, float ry);

    const SVGPath* AsPath() const override { return this; }
};

}  // namespace PlimbeStudios::SVGRenderer
