/*
 * Path calls flatten lines and curves into lists of points, and the paint calls turn those lists
 * into triangles in _mesh. Each path call first takes its pieces from the budget with Spend, then
 * appends through Current, which decides the subpath that gets the points. Fill passes the lists
 * on to FillPolygons, while StrokeSubpath builds a quad per segment and then adds joins and caps.
 * Painting leaves the path in place, so one path can be filled and then stroked until BeginPath
 * drops it.
 */
#include "engine/ui/Painter2D.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {
namespace {

constexpr int MAX_SEGMENTS = 512;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// A vector too short to have a direction gives zero instead of a division by zero, so offsets
// built from it vanish.
Vector2 Normalize(Vector2 v) {
    float m = v.Magnitude();
    return m > 1e-12f ? Vector2{v.x / m, v.y / m} : Vector2{};
}

// Sweep in degrees from `start` to `end` going `direction`, as a canvas takes it.
float Sweep(float start, float end, ArcDirection direction) {
    float sweep = end - start;
    if (direction == ArcDirection::Clockwise) {
        // Checked before fmod, which would turn a full circle into 0. Otherwise the result is
        // wrapped into the asked direction: clockwise from 350 to 10 is -340, then 20.
        if (sweep >= 360.0f) return 360.0f;
        sweep = std::fmod(sweep, 360.0f);
        if (sweep < 0) sweep += 360.0f;
    } else {
        if (sweep <= -360.0f) return -360.0f;
        sweep = std::fmod(sweep, 360.0f);
        if (sweep > 0) sweep -= 360.0f;
    }
    return sweep;
}

// How many pieces a curve is cut into for `wanted` (which is NaN or infinite for absurd input).
int SegmentCount(float wanted) {
    // Written as a negation so that NaN also ends here, as one piece. The cap is tested before the
    // cast, because converting a float too large for int is undefined.
    if (!(wanted > 1.0f)) return 1;
    if (wanted >= static_cast<float>(MAX_SEGMENTS)) return MAX_SEGMENTS;
    return static_cast<int>(std::ceil(wanted));
}

// A chord spanning an angle s strays from its arc by radius * (1 - cos(s / 2)); setting that equal
// to the tolerance gives the step. Radius 50 at tolerance 0.25 gives about 0.2 radians, so a full
// circle takes 32 pieces.
int ArcSegments(float radius, float sweepDegrees, float tolerance) {
    float step = radius > tolerance ? 2.0f * std::acos(1.0f - tolerance / radius) : Mathf::PI / 2.0f;
    // For a huge radius 1 - tolerance / radius rounds to 1 and the step to 0, which must not
    // become the divisor.
    step = std::max(step, 1e-3f);
    return SegmentCount(std::fabs(sweepDegrees) * Mathf::DEG2RAD / step);
}

}  // namespace

Painter2D::Subpath& Painter2D::Current() {
    if (_subpaths.empty()) _subpaths.emplace_back();
    Subpath& last = _subpaths.back();
    if (last.closed) {
        // After a close, drawing goes on from where that subpath began.
        Vector2 start = last.points.front();
        // The start was copied out first, because growing the vector may move the subpaths and
        // leave `last` dangling. References returned by Current go stale the same way.
        _subpaths.emplace_back();
        _subpaths.back().points.push_back(start);
    }
    return _subpaths.back();
}

bool Painter2D::Spend(std::size_t segments) {
    // Subtracting avoids the overflow that _used + segments could have with an unlimited budget;
    // it needs _used to be at most _budget. With 95 of 100 used, a request for 6 is refused, and
    // so is a later request for 1.
    if (_overBudget || segments > _budget - _used) {
        _overBudget = true;
        return false;
    }
    _used += segments;
    return true;
}

void Painter2D::BeginPath() { _subpaths.clear(); }

void Painter2D::MoveTo(Vector2 point) {
    if (!Spend(1)) return;
    // A move straight after a move replaces the lone point, so no one-point subpaths pile up,
    // though each move still spends one.
    if (!_subpaths.empty() && !_subpaths.back().closed && _subpaths.back().points.size() <= 1) {
        _subpaths.back().points.assign(1, point);
        return;
    }
    _subpaths.emplace_back();
    _subpaths.back().points.push_back(point);
}

void Painter2D::LineTo(Vector2 point) {
    if (!HasCurrentPoint()) {
        MoveTo(point);
        return;
    }
    if (!Spend(1)) return;
    Current().points.push_back(point);
}

void Painter2D::Arc(Vector2 center, float radius, float startDegrees, float endDegrees, ArcDirection direction) {
    radius = std::fabs(radius);
    float sweep = Sweep(startDegrees, endDegrees, direction);
    float a0 = startDegrees * Mathf::DEG2RAD;
    Vector2 start{center.x + radius * std::cos(a0), center.y + radius * std::sin(a0)};
    LineTo(start);
    if (radius <= 0.0f || sweep == 0.0f) return;
    int n = ArcSegments(radius, sweep, _tolerance);
    // The arc is paid for as a whole before its first point is added, so it is never cut off
    // halfway.
    if (!Spend(static_cast<std::size_t>(n))) return;
    Subpath& path = Current();
    // Starts at 1 because LineTo has already placed the arc's start.
    for (int i = 1; i <= n; ++i) {
        float a = (startDegrees + sweep * static_cast<float>(i) / static_cast<float>(n)) * Mathf::DEG2RAD;
        path.points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
}

void Painter2D::ArcTo(Vector2 corner, Vector2 next, float radius) {
    if (!HasCurrentPoint()) MoveTo(corner);
    Vector2 p0 = CurrentPoint();
    Vector2 d0 = Normalize(p0 - corner), d2 = Normalize(next - corner);
    // Sides that are missing or lie on one line leave no corner to round: the divisions below
    // would blow up or the bisector would have no direction.
    if (radius <= 0.0f || (p0 - corner).SqrMagnitude() < 1e-12f || (next - corner).SqrMagnitude() < 1e-12f ||
        std::fabs(Cross(d0, d2)) < 1e-6f) {
        LineTo(corner);
        return;
    }
    float theta = std::acos(Mathf::Clamp(Vector2::Dot(d0, d2), -1.0f, 1.0f));
    // Theta is the angle between the two sides. For 60 degrees and radius 10 the arc touches them
    // 17.3 from the corner, and its centre lies 20 away on the bisector. The distance is not
    // limited to the length of the sides, so t0 can lie beyond p0.
    float tangent = radius / std::tan(theta / 2.0f);
    Vector2 t0 = corner + d0 * tangent, t2 = corner + d2 * tangent;
    Vector2 center = corner + Normalize(d0 + d2) * (radius / std::sin(theta / 2.0f));
    LineTo(t0);
    float a0 = std::atan2(t0.y - center.y, t0.x - center.x) * Mathf::RAD2DEG;
    float a2 = std::atan2(t2.y - center.y, t2.x - center.x) * Mathf::RAD2DEG;
    float sweep = Mathf::DeltaAngle(a0, a2);  // the short way round the corner
    int n = ArcSegments(radius, sweep, _tolerance);
    if (!Spend(static_cast<std::size_t>(n))) return;
    Subpath& path = Current();
    for (int i = 1; i <= n; ++i) {
        float a = (a0 + sweep * static_cast<float>(i) / static_cast<float>(n)) * Mathf::DEG2RAD;
        path.points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
}

void Painter2D::BezierCurveTo(Vector2 c1, Vector2 c2, Vector2 end) {
    if (!HasCurrentPoint()) MoveTo(c1);
    Vector2 p0 = CurrentPoint();
    // The second derivative of the cubic is at most 6m, and a chord over 1/n of the curve strays
    // by at most an eighth of that over n squared, hence 0.75m / n². With m = 12 and tolerance
    // 0.25 that makes 6 pieces.
    float m = std::max((p0 - c1 * 2.0f + c2).Magnitude(), (c1 - c2 * 2.0f + end).Magnitude());
    int n = SegmentCount(std::sqrt(0.75f * m / _tolerance));
    if (!Spend(static_cast<std::size_t>(n))) return;
    Subpath& path = Current();
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n), u = 1.0f - t;
        path.points.push_back(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + end * (t * t * t));
    }
}

void Painter2D::QuadraticCurveTo(Vector2 control, Vector2 end) {
    if (!HasCurrentPoint()) MoveTo(control);
    Vector2 p0 = CurrentPoint();
    // Here the second derivative is a constant 2m, so the error is m / 4n²; m = 16 at tolerance
    // 0.25 needs 4 pieces.
    float m = (p0 - control * 2.0f + end).Magnitude();
    int n = SegmentCount(std::sqrt(m / (4.0f * _tolerance)));
    if (!Spend(static_cast<std::size_t>(n))) return;
    Subpath& path = Current();
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n), u = 1.0f - t;
        path.points.push_back(p0 * (u * u) + control * (2 * u * t) + end * (t * t));
    }
}

void Painter2D::ClosePath() {
    if (!HasCurrentPoint()) return;
    // Current would open a new subpath after a closed one, so the last is taken directly. No point
    // is added: the stroke makes the closing segment from the flag.
    Subpath& path = _subpaths.back();
    if (path.closed) return;
    path.closed = true;
}

void Painter2D::Fill(FillRule rule) {
    if (_overBudget) return;
    std::vector<std::vector<Vector2>> polygons;
    for (const Subpath& s : _subpaths) {
        // The closed flag plays no part, so open subpaths are filled as if closed.
        if (s.points.size() >= 3) polygons.push_back(s.points);
    }
    std::size_t spent = 0;
    if (!FillPolygons(_mesh, polygons, rule, fillColor * _tint, _budget - _used, &spent)) {
        _overBudget = true;
        return;
    }
    _used += spent;
}

void Painter2D::Stroke() {
    if (lineWidth <= 0.0f || _overBudget) return;
    for (const Subpath& s : _subpaths) {
        StrokeSubpath(s, strokeColor * _tint, lineWidth * 0.5f);
        // A round join or cap may have run out of budget inside the call.
        if (_overBudget) return;
    }
}

void Painter2D::AddTriangles(const DrawMesh& triangles, Vector2 offset) {
    uint32_t first = static_cast<uint32_t>(_mesh.vertices.size());
    for (size_t p = 0; p < triangles.parts.size(); ++p) {
        // `triangles` must not be this painter's own mesh, since references into it are held while
        // _mesh grows.
        const DrawMeshPart& part = triangles.parts[p];
        uint32_t base = _mesh.Begin(part.picture);
        uint32_t end = triangles.VertexEnd(p);
        for (uint32_t v = part.firstVertex; v < end; ++v) {
            const DrawMeshVertex& vertex = triangles.vertices[v];
            _mesh.AddVertex(vertex.position + offset, vertex.uv, vertex.rgba);
        }
        for (uint32_t k = part.firstIndex; k + 2 < part.firstIndex + part.indexCount; k += 3) {
            // Stored indices count from the start of the source mesh, while AddTriangle takes them
            // relative to `base`: index 42 in a part starting at vertex 40 becomes 2.
            _mesh.AddTriangle(base, triangles.indices[k] - part.firstVertex,
                              triangles.indices[k + 1] - part.firstVertex, triangles.indices[k + 2] - part.firstVertex);
        }
    }
    _mesh.Tint(first, _tint);
}

void Painter2D::StrokeSubpath(const Subpath& path, Color color, float hw) {
    std::vector<Vector2> pts;
    for (Vector2 p : path.points) {
        // Repeated points are dropped because a segment without length has no direction for its
        // quad or joins.
        if (pts.empty() || (p - pts.back()).SqrMagnitude() > 1e-12f) pts.push_back(p);
    }
    bool closed = path.closed;
    // A closed path drawn back to its start would otherwise get a closing segment of no length; a
    // square given as five points becomes four.
    if (closed && pts.size() > 2 && (pts.front() - pts.back()).SqrMagnitude() <= 1e-12f) pts.pop_back();
    if (pts.size() < 2) return;
    size_t count = pts.size();
    size_t segments = closed ? count : count - 1;
    uint32_t rgba = color.Packed();

    auto tri = [&](Vector2 a, Vector2 b, Vector2 c) {
        uint32_t base = _mesh.Begin(nullptr);
        _mesh.AddVertex(a, SOLID_UV, rgba);
        _mesh.AddVertex(b, SOLID_UV, rgba);
        _mesh.AddVertex(c, SOLID_UV, rgba);
        _mesh.AddTriangle(base, 0, 1, 2);
    };
    // `from` must lie hw away from `center`; the sign of the sweep picks the way round.
    auto fan = [&](Vector2 center, Vector2 from, float sweepRadians) {
        int n = ArcSegments(hw, sweepRadians * Mathf::RAD2DEG, _tolerance);
        if (!Spend(static_cast<std::size_t>(n))) return;
        float a0 = std::atan2(from.y - center.y, from.x - center.x);
        Vector2 prev = from;
        for (int i = 1; i <= n; ++i) {
            float a = a0 + sweepRadians * static_cast<float>(i) / static_cast<float>(n);
            Vector2 p{center.x + hw * std::cos(a), center.y + hw * std::sin(a)};
            tri(center, prev, p);
            prev = p;
        }
    };

    // Square caps push the open ends out by half the width.
    if (!closed && lineCap == LineCap::Square) {
        // Done before the quads are built, so the first and last quads simply come out longer.
        pts.front() = pts.front() - Normalize(pts[1] - pts[0]) * hw;
        pts.back() = pts.back() + Normalize(pts[count - 1] - pts[count - 2]) * hw;
    }
    for (size_t i = 0; i < segments; ++i) {
        Vector2 a = pts[i], b = pts[(i + 1) % count];
        Vector2 d = Normalize(b - a);
        Vector2 n{-d.y * hw, d.x * hw};
        uint32_t base = _mesh.Begin(nullptr);
        _mesh.AddVertex(a + n, SOLID_UV, rgba);
        _mesh.AddVertex(b + n, SOLID_UV, rgba);
        _mesh.AddVertex(b - n, SOLID_UV, rgba);
        _mesh.AddVertex(a - n, SOLID_UV, rgba);
        _mesh.AddTriangle(base, 0, 1, 2);
        _mesh.AddTriangle(base, 0, 2, 3);
    }
    // Open ends get caps instead of joins: three open points have one join, three closed points
    // have three.
    size_t firstJoin = closed ? 0 : 1, lastJoin = closed ? count : count - 1;
    for (size_t i = firstJoin; i < lastJoin; ++i) {
        Vector2 p = pts[i];
        Vector2 prev = pts[(i + count - 1) % count], nextPoint = pts[(i + 1) % count];
        Vector2 d0 = Normalize(p - prev), d1 = Normalize(nextPoint - p);
        float cross = Cross(d0, d1), dot = Vector2::Dot(d0, d1);
        // The dot test keeps a path that doubles straight back, where cross is also near 0, from
        // being taken as straight.
        if (std::fabs(cross) < 1e-6f && dot > 0) continue;  // straight on
        Vector2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};
        // Going right and then down, cross is 1, so side is -1 and the join's outer points lie
        // above and to the right of p.
        float side = cross > 0 ? -1.0f : 1.0f;  // the outside of the turn
        Vector2 o0 = p + n0 * (hw * side), o1 = p + n1 * (hw * side);
        if (lineJoin == LineJoin::Round) {
            float sweep = std::atan2(Cross(o0 - p, o1 - p), Vector2::Dot(o0 - p, o1 - p));
            fan(p, o0, sweep);
            continue;
        }
        Vector2 bisector = Normalize(n0 + n1);
        // This is the cosine of half the turn, and 1 / cosHalf is the ratio of miter length to
        // line width. A right angle gives 1.41, within the default limit of 10; sharper turns past
        // the limit fall back to a bevel, as does a full reversal, where the bisector is zero.
        float cosHalf = Vector2::Dot(bisector, n0);
        if (lineJoin == LineJoin::Miter && cosHalf > 1e-4f && 1.0f / cosHalf <= miterLimit) {
            Vector2 tip = p + bisector * (hw * side / cosHalf);
            tri(p, o0, tip);
            tri(p, tip, o1);
        } else {
            tri(p, o0, o1);
        }
    }
    if (!closed && lineCap == LineCap::Round) {
        // For a line going right, the first fan runs from 90 through 180 to 270 degrees and the
        // last from -90 through 0 to 90.
        Vector2 d = Normalize(pts[1] - pts[0]);
        // Half turns through the back of the first point and the front of the last.
        fan(pts[0], pts[0] + Vector2{-d.y, d.x} * hw, Mathf::PI);
        Vector2 e = Normalize(pts[count - 1] - pts[count - 2]);
        fan(pts[count - 1], pts[count - 1] + Vector2{e.y, -e.x} * hw, Mathf::PI);
    }
}

}  // namespace Engine::UI
