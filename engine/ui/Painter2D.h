// A 2D vector painter in the manner of an HTML canvas: build a path from lines, arcs and Bezier
// curves, then fill it (non-zero or even-odd) or stroke it; the result is triangles in a DrawMesh.
//
// Coordinates are the element's local panel units (y down); angles are degrees, and clockwise
// means clockwise on screen (increasing angle, since y points down). Curves are flattened to a
// tolerance in panel units (a quarter of a screen pixel when the panel sets it). Fills are cut
// into horizontal trapezoids by a sweep that stops at vertices and crossings, so holes,
// self-intersections and both fill rules come out exact; there is no anti-aliasing.
//
// Cost: a fill of n edges that cross k times takes O((n + k) log n) time and gives O(n + k)
// trapezoids. Drawing from outside input (pictures) sets a segment budget: every flattened path
// segment, stroke fan piece and fill crossing spends one, and past the budget the painter draws
// nothing more and says so, so a hostile picture costs bounded time and memory.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/DrawMesh.h"
#include "engine/ui/Geometry.h"

namespace Engine::UI {

enum class FillRule { NonZero, OddEven };
enum class ArcDirection { Clockwise, CounterClockwise };
enum class LineJoin { Miter, Bevel, Round };
enum class LineCap { Butt, Round, Square };

class Painter2D {
public:
    // Triangles go to `mesh` (atlas-white parts), colours multiplied by `tint`.
    explicit Painter2D(DrawMesh& mesh, float tolerance = 0.25f, Color tint = Color::White())
        : _mesh(mesh), _tolerance(tolerance > 1e-4f ? tolerance : 1e-4f), _tint(tint) {}

    Color fillColor = Color::White();
    Color strokeColor = Color::Black();
    float lineWidth = 1.0f;  // panel units
    LineJoin lineJoin = LineJoin::Miter;
    LineCap lineCap = LineCap::Butt;
    float miterLimit = 10.0f;

    void BeginPath();
    void MoveTo(Vector2 point);
    void LineTo(Vector2 point);
    // Arc of `radius` around `center` from `startDegrees` to `endDegrees`; a line joins the
    // current point to the arc's start, as on a canvas. A sweep of 360 degrees or more is a circle.
    void Arc(Vector2 center, float radius, float startDegrees, float endDegrees,
             ArcDirection direction = ArcDirection::Clockwise);
    // Rounds the corner at `corner` between the current point and `next` with `radius`.
    void ArcTo(Vector2 corner, Vector2 next, float radius);
    void BezierCurveTo(Vector2 control1, Vector2 control2, Vector2 end);
    void QuadraticCurveTo(Vector2 control, Vector2 end);
    void ClosePath();

    void Fill(FillRule rule = FillRule::NonZero);
    void Stroke();

    // Caps what this painter makes at `segments` (see the cost note above); unlimited unless set.
    // Once a call would go past it, that call and every later one add nothing and overBudget()
    // is true: the mesh then holds an incomplete drawing, which the caller should drop.
    void SetSegmentBudget(std::size_t segments) { _budget = segments; }
    std::size_t segmentsUsed() const { return _used; }
    bool overBudget() const { return _overBudget; }
    // Flattening tolerance in panel units.
    float tolerance() const { return _tolerance; }

    // Appends the triangles of `triangles` (made earlier by a painter, say a cached drawing),
    // moved by `offset` and tinted like this painter's own.
    void AddTriangles(const DrawMesh& triangles, Vector2 offset = {});

    // Flattened subpaths of the current path (tests and hit shapes).
    struct Subpath {
        std::vector<Vector2> points;
        bool closed = false;
    };
    const std::vector<Subpath>& subpaths() const { return _subpaths; }

    // Fills `polygons` (each closed implicitly; points that are not finite are left out) into
    // `mesh` with `color` under `rule`. `budget` bounds the crossings and spanned edges the sweep
    // may split at; when they would exceed it, nothing is added and false is returned. `spent`,
    // when given, receives what the fill used of the budget.
    static bool FillPolygons(DrawMesh& mesh, const std::vector<std::vector<Vector2>>& polygons, FillRule rule,
                             Color color, std::size_t budget = std::numeric_limits<std::size_t>::max(),
                             std::size_t* spent = nullptr);

private:
    Subpath& Current();
    // Takes `segments` from the budget; false (and over budget from then on) when they do not fit.
    bool Spend(std::size_t segments);
    bool HasCurrentPoint() const { return !_subpaths.empty() && !_subpaths.back().points.empty(); }
    Vector2 CurrentPoint() const { return _subpaths.back().points.back(); }
    void StrokeSubpath(const Subpath& path, Color color, float halfWidth);

    DrawMesh& _mesh;
    float _tolerance;
    Color _tint;
    std::vector<Subpath> _subpaths;
    std::size_t _budget = std::numeric_limits<std::size_t>::max();
    std::size_t _used = 0;
    bool _overBudget = false;
};

}  // namespace Engine::UI
