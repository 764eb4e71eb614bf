// Checks a fill against the winding numbers of the outlines it was made from: at sample points
// away from every edge, a point the rule fills must lie in exactly one of the fill's triangles and
// any other point in none, so gaps, overlaps and wrong holes all show.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/ui/DrawMesh.h"
#include "engine/ui/Painter2D.h"

namespace Testing {

struct FillCoverage {
    int checked = 0;  // sample points away from every edge
    int wrong = 0;
    std::string firstWrong;  // "x,y: winding w, in n triangles"
};

namespace FillCoverageDetail {

struct Point {
    double x, y;
};

inline double Side(Point a, Point b, Point p) { return (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y); }

inline double DistanceToSegment(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double length = dx * dx + dy * dy;
    double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Items by the cells of a grid over the sampled area that their bounding boxes reach, so that a
// sample looks only at what is near it.
class Grid {
public:
    static constexpr int CELLS = 24;

    explicit Grid(Engine::UI::Rect area) : _area(area), _cells(CELLS * CELLS) {}

    void Add(std::size_t item, double xMin, double yMin, double xMax, double yMax) {
        int c0 = Column(xMin), c1 = Column(xMax), r0 = Row(yMin), r1 = Row(yMax);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) _cells[static_cast<std::size_t>(r * CELLS + c)].push_back(item);
        }
    }
    const std::vector<std::size_t>& At(Point p) const {
        return _cells[static_cast<std::size_t>(Row(p.y) * CELLS + Column(p.x))];
    }
    // Every item whose box reaches the row of y right of x, the cell of x included.
    void Row(double y, double x, std::vector<std::size_t>& items) const {
        items.clear();
        int r = Row(y);
        for (int c = Column(x); c < CELLS; ++c) {
            const auto& cell = _cells[static_cast<std::size_t>(r * CELLS + c)];
            items.insert(items.end(), cell.begin(), cell.end());
        }
        std::sort(items.begin(), items.end());
        items.erase(std::unique(items.begin(), items.end()), items.end());
    }

private:
    int Column(double x) const { return Clamp((x - _area.x) / _area.width); }
    int Row(double y) const { return Clamp((y - _area.y) / _area.height); }
    static int Clamp(double t) { return std::clamp(static_cast<int>(std::floor(t * CELLS)), 0, CELLS - 1); }

    Engine::UI::Rect _area;
    std::vector<std::vector<std::size_t>> _cells;
};

}  // namespace FillCoverageDetail

// Samples a steps x steps grid over `area`, which must hold every outline; the triangles are those
// of `mesh` from index `firstIndex`.
inline FillCoverage CheckFillCoverage(const Engine::UI::DrawMesh& mesh, std::size_t firstIndex,
                                      const std::vector<std::vector<Engine::Vector2>>& outlines,
                                      Engine::UI::FillRule rule, Engine::UI::Rect area, int steps) {
    using namespace FillCoverageDetail;
    struct Segment {
        Point a, b;
    };
    std::vector<Segment> outline;  // the outlines' edges
    for (const auto& polygon : outlines) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            Engine::Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            outline.push_back({{a.x, a.y}, {b.x, b.y}});
        }
    }
    std::vector<Point> corners;
    for (std::size_t i = firstIndex; i < mesh.indices.size(); ++i) {
        Engine::Vector2 v = mesh.vertices[mesh.indices[i]].position;
        corners.push_back({v.x, v.y});
    }
    Grid edges(area), triangles(area);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Segment& s = outline[i];
        edges.Add(i, std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y));
    }
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
        const Point *a = &corners[t], *b = a + 1, *c = a + 2;
        triangles.Add(t, std::min({a->x, b->x, c->x}), std::min({a->y, b->y, c->y}), std::max({a->x, b->x, c->x}),
                      std::max({a->y, b->y, c->y}));
    }
    // Float corners sit a rounding error off the exact outline; stay well clear of both.
    const double margin = std::max(1e-3, 1e-5 * std::max<double>(area.width, area.height));
    FillCoverage result;
    std::vector<std::size_t> row;
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < steps; ++j) {
            Point p{area.x + (i + 0.3183) * area.width / steps, area.y + (j + 0.6180) * area.height / steps};
            bool near = false;
            for (std::size_t e : edges.At(p)) near = near || DistanceToSegment(p, outline[e].a, outline[e].b) < margin;
            int inside = 0;
            for (std::size_t t : triangles.At(p)) {
                const Point* c = &corners[t];
                for (int k = 0; k < 3; ++k) near = near || DistanceToSegment(p, c[k], c[(k + 1) % 3]) < margin;
                double d0 = Side(c[0], c[1], p), d1 = Side(c[1], c[2], p), d2 = Side(c[2], c[0], p);
                if ((d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0)) ++inside;
            }
            if (near) continue;
            ++result.checked;
            // Edges crossing the ray from p to the right, signed by their direction.
            int winding = 0;
            edges.Row(p.y, p.x, row);
            for (std::size_t e : row) {
                Point a = outline[e].a, b = outline[e].b;
                if (a.y <= p.y && b.y > p.y && Side(a, b, p) > 0) ++winding;
                if (b.y <= p.y && a.y > p.y && Side(a, b, p) < 0) --winding;
            }
            bool filled = rule == Engine::UI::FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
            if (inside != (filled ? 1 : 0) && result.wrong++ == 0) {
                result.firstWrong = std::to_string(p.x) + "," + std::to_string(p.y) + ": winding " +
                                    std::to_string(winding) + ", in " + std::to_string(inside) + " triangles";
            }
        }
    }
    return result;
}

}  // namespace Testing
