#include "engine/ui/Painter2D.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {
namespace {

constexpr int MAX_SEGMENTS = 512;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

Vector2 Normalize(Vector2 v) {
    float m = v.Magnitude();
    return m > 1e-12f ? Vector2{v.x / m, v.y / m} : Vector2{};
}

// Sweep in degrees from `start` to `end` going `direction`, as a canvas takes it.
float Sweep(float start, float end, ArcDirection direction) {
    float sweep = end - start;
    if (direction == ArcDirection::Clockwise) {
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

int ArcSegments(float radius, float sweepDegrees, float tolerance) {
    float step = radius > tolerance ? 2.0f * std::acos(1.0f - tolerance / radius) : Mathf::PI / 2.0f;
    step = std::max(step, 1e-3f);
    int n = static_cast<int>(std::ceil(std::fabs(sweepDegrees) * Mathf::DEG2RAD / step));
    return std::clamp(n, 1, MAX_SEGMENTS);
}

struct Edge {
    float x0, y0, x1, y1;
    int dir;
    float X(float y) const { return x0 + (y - y0) * (x1 - x0) / (y1 - y0); }
};

// Where two edges cross strictly inside both of their vertical ranges; false when they do not.
bool CrossingY(const Edge& a, const Edge& b, float& y) {
    double ax = a.x1 - a.x0, ay = a.y1 - a.y0, bx = b.x1 - b.x0, by = b.y1 - b.y0;
    double denom = ax * by - ay * bx;
    if (std::fabs(denom) < 1e-12) return false;
    double ox = b.x0 - a.x0, oy = b.y0 - a.y0;
    double t = (ox * by - oy * bx) / denom;
    double u = (ox * ay - oy * ax) / denom;
    if (t <= 1e-7 || t >= 1 - 1e-7 || u <= 1e-7 || u >= 1 - 1e-7) return false;
    y = static_cast<float>(a.y0 + t * ay);
    return true;
}

}  // namespace

Painter2D::Subpath& Painter2D::Current() {
    if (_subpaths.empty()) _subpaths.emplace_back();
    Subpath& last = _subpaths.back();
    if (last.closed) {
        // After a close, drawing goes on from where that subpath began.
        Vector2 start = last.points.front();
        _subpaths.emplace_back();
        _subpaths.back().points.push_back(start);
    }
    return _subpaths.back();
}

void Painter2D::BeginPath() { _subpaths.clear(); }

void Painter2D::MoveTo(Vector2 point) {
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
    Subpath& path = Current();
    for (int i = 1; i <= n; ++i) {
        float a = (startDegrees + sweep * static_cast<float>(i) / static_cast<float>(n)) * Mathf::DEG2RAD;
        path.points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
}

void Painter2D::ArcTo(Vector2 corner, Vector2 next, float radius) {
    if (!HasCurrentPoint()) MoveTo(corner);
    Vector2 p0 = CurrentPoint();
    Vector2 d0 = Normalize(p0 - corner), d2 = Normalize(next - corner);
    if (radius <= 0.0f || (p0 - corner).SqrMagnitude() < 1e-12f || (next - corner).SqrMagnitude() < 1e-12f ||
        std::fabs(Cross(d0, d2)) < 1e-6f) {
        LineTo(corner);
        return;
    }
    float theta = std::acos(Mathf::Clamp(Vector2::Dot(d0, d2), -1.0f, 1.0f));
    float tangent = radius / std::tan(theta / 2.0f);
    Vector2 t0 = corner + d0 * tangent, t2 = corner + d2 * tangent;
    Vector2 center = corner + Normalize(d0 + d2) * (radius / std::sin(theta / 2.0f));
    LineTo(t0);
    float a0 = std::atan2(t0.y - center.y, t0.x - center.x) * Mathf::RAD2DEG;
    float a2 = std::atan2(t2.y - center.y, t2.x - center.x) * Mathf::RAD2DEG;
    float sweep = Mathf::DeltaAngle(a0, a2);  // the short way round the corner
    int n = ArcSegments(radius, sweep, _tolerance);
    Subpath& path = Current();
    for (int i = 1; i <= n; ++i) {
        float a = (a0 + sweep * static_cast<float>(i) / static_cast<float>(n)) * Mathf::DEG2RAD;
        path.points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
}

void Painter2D::BezierCurveTo(Vector2 c1, Vector2 c2, Vector2 end) {
    if (!HasCurrentPoint()) MoveTo(c1);
    Vector2 p0 = CurrentPoint();
    float m = std::max((p0 - c1 * 2.0f + c2).Magnitude(), (c1 - c2 * 2.0f + end).Magnitude());
    int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75f * m / _tolerance))), 1, MAX_SEGMENTS);
    Subpath& path = Current();
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n), u = 1.0f - t;
        path.points.push_back(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + end * (t * t * t));
    }
}

void Painter2D::QuadraticCurveTo(Vector2 control, Vector2 end) {
    if (!HasCurrentPoint()) MoveTo(control);
    Vector2 p0 = CurrentPoint();
    float m = (p0 - control * 2.0f + end).Magnitude();
    int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(m / (4.0f * _tolerance)))), 1, MAX_SEGMENTS);
    Subpath& path = Current();
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n), u = 1.0f - t;
        path.points.push_back(p0 * (u * u) + control * (2 * u * t) + end * (t * t));
    }
}

void Painter2D::ClosePath() {
    if (!HasCurrentPoint()) return;
    Subpath& path = _subpaths.back();
    if (path.closed) return;
    path.closed = true;
}

void Painter2D::Fill(FillRule rule) {
    std::vector<std::vector<Vector2>> polygons;
    for (const Subpath& s : _subpaths) {
        if (s.points.size() >= 3) polygons.push_back(s.points);
    }
    FillPolygons(_mesh, polygons, rule, fillColor * _tint);
}

void Painter2D::Stroke() {
    if (lineWidth <= 0.0f) return;
    for (const Subpath& s : _subpaths) StrokeSubpath(s, strokeColor * _tint, lineWidth * 0.5f);
}

void Painter2D::FillPolygons(DrawMesh& mesh, const std::vector<std::vector<Vector2>>& polygons, FillRule rule,
                             Color color) {
    std::vector<Edge> edges;
    std::vector<float> ys;
    for (const auto& poly : polygons) {
        size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            Vector2 a = poly[i], b = poly[(i + 1) % n];
            if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
            if (a.y == b.y) continue;
            if (a.y < b.y) {
                edges.push_back({a.x, a.y, b.x, b.y, 1});
            } else {
                edges.push_back({b.x, b.y, a.x, a.y, -1});
            }
            ys.push_back(a.y);
            ys.push_back(b.y);
        }
    }
    if (edges.size() < 2) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    // Crossings split the bands too, so edges never swap places inside a band.
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = i + 1; j < edges.size() && edges[j].y0 < edges[i].y1; ++j) {
            float y;
            if (CrossingY(edges[i], edges[j], y)) ys.push_back(y);
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end(), [](float a, float b) { return b - a < 1e-5f; }), ys.end());

    auto filled = [rule](int winding) { return rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0; };
    uint32_t rgba = color.Packed();
    struct Active {
        const Edge* edge;
        float top, bottom, middle;
    };
    std::vector<const Edge*> live;
    std::vector<Active> band;
    size_t next = 0;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        float y0 = ys[k], y1 = ys[k + 1], ym = (y0 + y1) * 0.5f;
        while (next < edges.size() && edges[next].y0 <= ym) live.push_back(&edges[next++]);
        std::erase_if(live, [ym](const Edge* e) { return e->y1 <= ym; });
        band.clear();
        for (const Edge* e : live) band.push_back({e, e->X(y0), e->X(y1), e->X(ym)});
        std::sort(band.begin(), band.end(), [](const Active& a, const Active& b) { return a.middle < b.middle; });
        int winding = 0;
        size_t spanStart = 0;
        for (size_t i = 0; i < band.size(); ++i) {
            bool before = filled(winding);
            winding += band[i].edge->dir;
            bool after = filled(winding);
            if (!before && after) spanStart = i;
            if (before && !after) {
                const Active& l = band[spanStart];
                const Active& r = band[i];
                if (r.top - l.top <= 0.0f && r.bottom - l.bottom <= 0.0f) continue;
                uint32_t base = mesh.Begin(nullptr);
                mesh.AddVertex({l.top, y0}, SOLID_UV, rgba);
                mesh.AddVertex({r.top, y0}, SOLID_UV, rgba);
                mesh.AddVertex({r.bottom, y1}, SOLID_UV, rgba);
                mesh.AddVertex({l.bottom, y1}, SOLID_UV, rgba);
                mesh.AddTriangle(base, 0, 1, 2);
                mesh.AddTriangle(base, 0, 2, 3);
            }
        }
    }
}

void Painter2D::StrokeSubpath(const Subpath& path, Color color, float hw) {
    std::vector<Vector2> pts;
    for (Vector2 p : path.points) {
        if (pts.empty() || (p - pts.back()).SqrMagnitude() > 1e-12f) pts.push_back(p);
    }
    bool closed = path.closed;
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
    auto fan = [&](Vector2 center, Vector2 from, float sweepRadians) {
        int n = ArcSegments(hw, sweepRadians * Mathf::RAD2DEG, _tolerance);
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
    size_t firstJoin = closed ? 0 : 1, lastJoin = closed ? count : count - 1;
    for (size_t i = firstJoin; i < lastJoin; ++i) {
        Vector2 p = pts[i];
        Vector2 prev = pts[(i + count - 1) % count], nextPoint = pts[(i + 1) % count];
        Vector2 d0 = Normalize(p - prev), d1 = Normalize(nextPoint - p);
        float cross = Cross(d0, d1), dot = Vector2::Dot(d0, d1);
        if (std::fabs(cross) < 1e-6f && dot > 0) continue;  // straight on
        Vector2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};
        float side = cross > 0 ? -1.0f : 1.0f;  // the outside of the turn
        Vector2 o0 = p + n0 * (hw * side), o1 = p + n1 * (hw * side);
        if (lineJoin == LineJoin::Round) {
            float sweep = std::atan2(Cross(o0 - p, o1 - p), Vector2::Dot(o0 - p, o1 - p));
            fan(p, o0, sweep);
            continue;
        }
        Vector2 bisector = Normalize(n0 + n1);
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
        Vector2 d = Normalize(pts[1] - pts[0]);
        // Half turns through the back of the first point and the front of the last.
        fan(pts[0], pts[0] + Vector2{-d.y, d.x} * hw, Mathf::PI);
        Vector2 e = Normalize(pts[count - 1] - pts[count - 2]);
        fan(pts[count - 1], pts[count - 1] + Vector2{e.y, -e.x} * hw, Mathf::PI);
    }
}

}  // namespace Engine::UI
