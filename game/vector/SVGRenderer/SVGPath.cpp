/*
 * Turns path data and shape attributes into the command list of one path. Path text is split by
 * the scanner into source commands and numerals, the numerals become floats, and one reader turns
 * them into commands with absolute points, carrying the current point and last control point
 * along. Shapes skip the reader and append a single command each. All entry points append to the
 * same list and never clear it, so call order is list order.
 */
#include "game/vector/SVGRenderer/SVGPath.h"

#include <cctype>
#include <utility>

#include "engine/core/Log.h"
#include "game/vector/SVGRenderer/InvariantNumber.h"
#include "game/vector/SVGRenderer/PathDataScanner.h"

namespace PlimbeStudios::SVGRenderer {

namespace {

// A smooth cubic's reflected control point this close to the last one is taken as that point.
constexpr float REFLECTION_EPSILON = 0.00001f;

float DistanceSquared(Vector2 a, Vector2 b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Compares squared distances, which avoids a square root. The test is strict: with an EPSILON of
// 0.001, points 0.0005 apart are near and points 0.002 apart are not.
bool IsNear(Vector2 a, Vector2 b) { return DistanceSquared(a, b) < SVGPath::EPSILON * SVGPath::EPSILON; }

// What separates a polygon's corners; a comma only separates a corner's x from its y.
bool IsPointSeparator(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Letters of standard path data that this reader does not draw.
bool IsUnsupportedLetter(char c) {
    switch (c) {
        case 'A':
        case 'Q':
        case 'T':
        case 'a':
        case 'q':
        case 't':
            return true;
        default:
            return false;
    }
}

// Builds the commands of one path, one source command at a time. The current point and the last
// control point carry over from one source command to the next, also after one that failed.
class CommandReader {
public:
    // Keeps a reference, so the list must outlive the reader.
    explicit CommandReader(std::vector<SVGPath::PathCommand>& commands) : _commands(commands) {}

    // False when the numbers ran out (or one did not read) before the last group was full.
    bool Read(char letter, std::string_view arguments, const std::vector<float>& numbers, bool numbersComplete) {
        _letter = letter;
        _arguments = arguments;
        _debug.reset();
        _dotDebug.reset();
        // The cast matters because the character functions are undefined for negative char values.
        bool relative = std::islower(static_cast<unsigned char>(letter)) != 0;
        char command = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        if (command == 'Z') {
            Build(SVGPath::CommandType::Close, {_current});
            return true;
        }
        std::size_t group = GroupSize(command);
        std::size_t i = 0;
        // Only whole groups are drawn. "L 1 2 3" builds a line to (1, 2), stops at index 2 of 3
        // and returns false, while a command with no numbers builds nothing and succeeds.
        for (; i + group <= numbers.size(); i += group) {
            Segment(command, relative, &numbers[i], i == 0);
        }
        return i == numbers.size() && numbersComplete;
    }

private:
    static std::size_t GroupSize(char command) {
        switch (command) {
            case 'H':
            case 'V':
                return 1;
            case 'C':
                return 6;
            case 'S':
                return 4;
            default:
                return 2;
        }
    }

    // Relative coordinates count from the current point, so _current must not move until every
    // point of a segment is resolved.
    Vector2 Point(bool relative, float x, float y) const {
        return relative ? Vector2{_current.x + x, _current.y + y} : Vector2{x, y};
    }

    void Segment(char command, bool relative, const float* n, bool first) {
        using Type = SVGPath::CommandType;
        switch (command) {
            case 'M': {
                Vector2 target = Point(relative, n[0], n[1]);
                // Pairs after the first are implicit lines, as path data defines them.
                Build(first ? Type::MoveTo : Type::LineTo, {target});
                // Moving the current point per pair makes each relative pair start from the one
                // before: "m 10 10 5 0" gives a MoveTo (10, 10) and a LineTo (15, 10).
                _current = target;
                _lastControl = target;
                break;
            }
            case 'L':
                Line(Type::LineTo, Point(relative, n[0], n[1]));
                break;
            case 'H':
                Line(Type::HorizontalLine, {relative ? _current.x + n[0] : n[0], _current.y});
                break;
            case 'V':
                Line(Type::VerticalLine, {_current.x, relative ? _current.y + n[0] : n[0]});
                break;
            case 'C': {
                Vector2 control1 = Point(relative, n[0], n[1]);
                Vector2 control2 = Point(relative, n[2], n[3]);
                Vector2 end = Point(relative, n[4], n[5]);
                // All three points must be near the start. A curve that returns to its start
                // through distant control points is a visible loop and stays a curve.
                if (IsNear(control1, _current) && IsNear(control2, _current) && IsNear(end, _current)) {
                    BuildDot();
                    _lastControl = end;
                } else {
                    Build(Type::CurveTo, {control1, control2, end});
                    _lastControl = control2;
                }
                _current = end;
                break;
            }
            case 'S': {
                // Mirrors the last control point through the current point so the curves join
                // smoothly: with the current point at (10, 0) and the last control at (8, 3), the
                // new control is (12, -3). Where both coincide, the result is the current point
                // itself.
                Vector2 reflected{2.0f * _current.x - _lastControl.x, 2.0f * _current.y - _lastControl.y};
                Vector2 control1 = DistanceSquared(reflected, _lastControl) < REFLECTION_EPSILON * REFLECTION_EPSILON
                                       ? _lastControl
                                       : reflected;
                Vector2 control2 = Point(relative, n[0], n[1]);
                Vector2 end = Point(relative, n[2], n[3]);
                Build(Type::SmoothCurveTo, {control1, control2, end});
                // Stored so that a following S, or the next group of this one, mirrors this
                // curve's second control point.
                _lastControl = control2;
                _current = end;
                break;
            }
            default:
                break;
        }
    }

    void Line(SVGPath::CommandType type, Vector2 end) {
        if (!IsNear(end, _current)) {
            Build(type, {end});
            _lastControl = end;
        }
        // Moves even when the line was too short to build, so later relative coordinates still
        // count from the exact position in the data.
        _current = end;
    }

    void Build(SVGPath::CommandType type, std::vector<Vector2> points) {
        // Made on first use and then shared, so a source command that builds nothing costs no
        // string. The text is copied because _arguments is only a view.
        if (!_debug) {
            _debug = std::make_shared<const std::string>(std::string(1, _letter) + ":" + std::string(_arguments));
        }
        _commands.push_back({type, std::move(points), {}, _debug});
    }

    // Has a text of its own because one source command can yield both curves and dots.
    void BuildDot() {
        if (!_dotDebug) {
            _dotDebug = std::make_shared<const std::string>(std::string(1, _letter) + ":" + std::string(_arguments) +
                                                            " (zero\u2011length cubic \u2192 Dot)");
        }
        _commands.push_back({SVGPath::CommandType::Dot, {_current}, {}, _dotDebug});
    }

    std::vector<SVGPath::PathCommand>& _commands;
    Vector2 _current;
    Vector2 _lastControl;
    char _letter = 0;
    // Views the text passed to ParsePathData, so it is valid only while that text lives.
    std::string_view _arguments;
    std::shared_ptr<const std::string> _debug;
    std::shared_ptr<const std::string> _dotDebug;
};

}  // namespace

void SVGPath::ParsePathData(std::string_view d) {
    std::vector<PathDataScanner::Command> commands;
    PathDataScanner::Commands(d, commands);
    std::vector<std::string_view> numerals;
    std::vector<float> numbers;
    // One reader serves the whole string, which lets a relative command continue from where the
    // previous one ended.
    CommandReader reader(commandList);
    char unsupported = 0;
    for (const auto& command : commands) {
        PathDataScanner::Numerals(command.arguments, numerals);
        numbers.clear();
        bool complete = true;
        for (std::string_view numeral : numerals) {
            float value = 0.0f;
            if (!InvariantNumber::TryConvert(numeral, value)) {
                // A number beyond float range ends the command as a missing one would.
                complete = false;
                break;
            }
            numbers.push_back(value);
        }
        // Called even when a number failed, so the whole groups read before it are still drawn.
        if (!reader.Read(command.letter, command.arguments, numbers, complete)) {
            Engine::Log::Error("Could not build path command: " + std::string(1, command.letter) +
                               std::string(command.arguments));
        }
        // Keeps only the first such letter, so a path logs at most one of these warnings.
        if (unsupported == 0) {
            for (char c : command.arguments) {
                if (IsUnsupportedLetter(c)) {
                    unsupported = c;
                    break;
                }
            }
        }
    }
    if (unsupported != 0) {
        // Not an error: the rest of the path still draws, but the artist should know why it looks off.
        Engine::Log::Warning(std::string("SVGImporter: path command ") + unsupported +
                             " is not supported; its numbers are read as part of the command before it");
    }
}

bool SVGPath::AddCircle(std::string_view cx, std::string_view cy, std::string_view r) {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    if (!InvariantNumber::TryParse(cx, x) || !InvariantNumber::TryParse(cy, y) ||
        !InvariantNumber::TryParse(r, radius)) {
        return false;
    }
    // Reached only once all three numbers have parsed, so a failure leaves the list untouched. The
    // sign of the radius is not checked here.
    commandList.push_back({CommandType::Circle, {}, {x, y, radius}, nullptr});
    return true;
}

void SVGPath::AddEllipse(float cx, float cy, float rx, float ry) {
    commandList.push_back({CommandType::Ellipse, {}, {cx, cy, rx, ry}, nullptr});
}

void SVGPath::AddPoly(std::string_view pointsString) {
    std::vector<Vector2> points;
    std::size_t i = 0;
    while (i < pointsString.size()) {
        if (IsPointSeparator(pointsString[i])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < pointsString.size() && !IsPointSeparator(pointsString[i])) ++i;
        std::string_view piece = pointsString.substr(start, i - start);
        std::size_t comma = piece.find(',');
        // A corner needs exactly one comma: "1,2 3 4,5" yields (1, 2) and (4, 5). Skipping is safe
        // for the loop because i already stands past the piece.
        if (comma == std::string_view::npos || piece.find(',', comma + 1) != std::string_view::npos) continue;
        Vector2 point;
        if (InvariantNumber::TryParse(piece.substr(0, comma), point.x) &&
            InvariantNumber::TryParse(piece.substr(comma + 1), point.y)) {
            points.push_back(point);
        }
    }
    commandList.push_back({CommandType::Polygon, std::move(points), {}, nullptr});
}

void SVGPath::AddRect(float x, float y, float w, float h, float rx, float ry) {
    // A radius of 3 and 0 becomes 3 and 3, while two zeros stay zero. Negative radii are not
    // copied to the other axis.
    if (ry == 0.0f && rx > 0.0f) ry = rx;
    if (rx == 0.0f && ry > 0.0f) rx = ry;
    commandList.push_back({CommandType::Rect, {}, {x, y, w, h, rx, ry}, nullptr});
}

}  // namespace PlimbeStudios::SVGRenderer
