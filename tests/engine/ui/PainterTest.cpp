// The 2D painter: fill rules on rings and self-crossing shapes, the geometry of arcs, corner arcs
// and curves, and the area strokes cover.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Painter2D.h"

using namespace Engine::UI;
using Engine::Vector2;

namespace {

constexpr float PI = Engine::Mathf::PI;

// Area covered by a mesh's triangles (they never overlap for a fill).
float Area(const DrawMesh& mesh) {
    float area = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector2 a = mesh.vertices[mesh.indices[i]].position;
        Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
        Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Whether `p` lies in one of the mesh's triangles.
bool Covers(const DrawMesh& mesh, Vector2 p) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector2 a = mesh.vertices[mesh.indices[i]].position;
        Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
        Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
        auto side = [](Vector2 u, Vector2 v, Vector2 q) {
            return (v.x - u.x) * (q.y - u.y) - (q.x - u.x) * (v.y - u.y);
        };
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

void Circle(Painter2D& p, Vector2 c, float r, ArcDirection direction) {
    p.MoveTo({c.x + r, c.y});
    p.Arc(c, r, 0, direction == ArcDirection::Clockwise ? 360.0f : -360.0f, direction);
    p.ClosePath();
}

}  // namespace

TEST(Painter2D, FillRulesDecideWhatARingCovers) {
    struct Case {
        const char* name;
        ArcDirection innerDirection;
        FillRule rule;
        bool hole;
    };
    const Case cases[] = {
        {"wound the same way, non-zero: a disc", ArcDirection::Clockwise, FillRule::NonZero, false},
        {"wound the same way, even-odd: a ring", ArcDirection::Clockwise, FillRule::OddEven, true},
        {"wound against itself, non-zero: a ring", ArcDirection::CounterClockwise, FillRule::NonZero, true},
        {"wound against itself, even-odd: a ring", ArcDirection::CounterClockwise, FillRule::OddEven, true},
    };
    const float outer = 100 * 100 * PI, inner = 50 * 50 * PI;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawMesh mesh;
        Painter2D p(mesh, 0.05f);
        Circle(p, {200, 200}, 100, ArcDirection::Clockwise);
        Circle(p, {200, 200}, 50, c.innerDirection);
        p.Fill(c.rule);
        float expected = c.hole ? outer - inner : outer;
        EXPECT_NEAR(Area(mesh), expected, expected * 0.002f);
        EXPECT_EQ(Covers(mesh, {200, 200}), !c.hole);
        EXPECT_TRUE(Covers(mesh, {200, 108}));  // in the band between the circles
        EXPECT_FALSE(Covers(mesh, {200, 90}));  // outside
    }
}

TEST(Painter2D, FillRulesDecideWhetherASelfCrossingStarHasAHole) {
    auto star = [](Painter2D& p) {
        for (int i = 0; i < 5; ++i) {
            float a = (-90.0f + 144.0f * static_cast<float>(i)) * PI / 180.0f;
            Vector2 v{200 + 100 * std::cos(a), 200 + 100 * std::sin(a)};
            if (i == 0) {
                p.MoveTo(v);
            } else {
                p.LineTo(v);
            }
        }
        p.ClosePath();
    };
    DrawMesh nonZero, evenOdd;
    Painter2D a(nonZero), b(evenOdd);
    star(a);
    star(b);
    a.Fill(FillRule::NonZero);
    b.Fill(FillRule::OddEven);
    // The middle pentagon is wound twice: in under non-zero, out under even-odd.
    float r = 100 * std::cos(72 * PI / 180) / std::cos(36 * PI / 180);
    float pentagon = 2.5f * r * r * std::sin(72 * PI / 180);
    EXPECT_TRUE(Covers(nonZero, {200, 200}));
    EXPECT_FALSE(Covers(evenOdd, {200, 200}));
    EXPECT_NEAR(Area(nonZero) - Area(evenOdd), pentagon, pentagon * 0.001f);
    EXPECT_TRUE(Covers(evenOdd, {200, 110}));  // a point of the star
}

TEST(Painter2D, ArcsCornerArcsAndCurvesLandWhereTheyShould) {
    DrawMesh mesh;
    Painter2D p(mesh, 0.01f);
    p.BeginPath();
    p.Arc({0, 0}, 10, 0, 90);  // clockwise on screen: from +x down to +y
    const auto& arc = p.subpaths().back().points;
    EXPECT_EQ(arc.front(), Vector2(10, 0));
    EXPECT_EQ(arc.back(), Vector2(0, 10));
    for (Vector2 q : arc) EXPECT_NEAR(q.Magnitude(), 10, 1e-3f);
    EXPECT_GT(arc[1].y, 0);  // it went through positive y, the short way clockwise

    p.BeginPath();
    p.Arc({0, 0}, 10, 0, 90, ArcDirection::CounterClockwise);  // the long way round
    EXPECT_LT(p.subpaths().back().points[1].y, 0);

    // A rounded corner: tangent to both edges, at the radius from its centre.
    p.BeginPath();
    p.MoveTo({0, 0});
    p.ArcTo({100, 0}, {100, 100}, 20);
    const auto& corner = p.subpaths().back().points;
    EXPECT_EQ(corner[1], Vector2(80, 0));
    EXPECT_EQ(corner.back(), Vector2(100, 20));
    for (size_t i = 1; i < corner.size(); ++i) EXPECT_NEAR((corner[i] - Vector2{80, 20}).Magnitude(), 20, 1e-3f);

    p.BeginPath();
    p.MoveTo({0, 0});
    p.BezierCurveTo({0, 100}, {100, 100}, {100, 0});
    const auto& curve = p.subpaths().back().points;
    EXPECT_EQ(curve.back(), Vector2(100, 0));
    float highest = 0;
    for (Vector2 q : curve) highest = std::max(highest, q.y);
    EXPECT_NEAR(highest, 75, 0.1f);  // a symmetric cubic peaks at 3/4 of its control height

    // After a close, drawing continues from the start of the closed subpath.
    p.BeginPath();
    p.MoveTo({5, 5});
    p.LineTo({50, 5});
    p.ClosePath();
    p.LineTo({5, 50});
    EXPECT_EQ(p.subpaths().back().points.front(), Vector2(5, 5));
}

TEST(Painter2D, StrokesCoverTheirWidthAlongThePath) {
    struct Case {
        const char* name;
        LineCap cap;
        LineJoin join;
        bool corner;
        float area;
    };
    const Case cases[] = {
        {"butt ends", LineCap::Butt, LineJoin::Miter, false, 100 * 10},
        {"square ends", LineCap::Square, LineJoin::Miter, false, 110 * 10},
        {"round ends", LineCap::Round, LineJoin::Miter, false, 100 * 10 + 25 * PI},
        {"mitred corner", LineCap::Butt, LineJoin::Miter, true, 2 * 100 * 10 + 25},
        {"bevelled corner", LineCap::Butt, LineJoin::Bevel, true, 2 * 100 * 10 + 12.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawMesh mesh;
        Painter2D p(mesh, 0.01f);
        p.lineWidth = 10;
        p.lineCap = c.cap;
        p.lineJoin = c.join;
        p.MoveTo({0, 0});
        p.LineTo({100, 0});
        if (c.corner) p.LineTo({100, 100});
        p.Stroke();
        EXPECT_NEAR(Area(mesh), c.area, c.area * 0.003f);
    }
}
