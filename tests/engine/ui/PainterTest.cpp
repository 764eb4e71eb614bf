// The 2D painter: fill rules on rings and self-crossing shapes, fills checked against winding
// numbers, what a fill costs, the segment budget, the geometry of arcs, corner arcs and curves, the
// area strokes cover, and cached triangles added again.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/ui/Painter2D.h"
#include "engine/ui/internal/ElementDrawing.h"
#include "tests/engine/ui/FillCoverage.h"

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

std::string Describe(const std::vector<std::vector<Vector2>>& outlines) {
    std::string text;
    for (const auto& outline : outlines) {
        text += "[";
        for (Vector2 p : outline) text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        text += " ]";
    }
    return text;
}

// Joins `points` points around a circle, each to the one `step` places further on.
void Star(Painter2D& p, int points, int step, Vector2 center = {100, 100}, float radius = 90, float startDegrees = 0) {
    for (int i = 0; i < points; ++i) {
        float a = (startDegrees + static_cast<float>(i * step) * 360.0f / static_cast<float>(points)) * PI / 180.0f;
        Vector2 v{center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
        if (i == 0) {
            p.MoveTo(v);
        } else {
            p.LineTo(v);
        }
    }
    p.ClosePath();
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
    DrawMesh nonZero, evenOdd;
    Painter2D a(nonZero), b(evenOdd);
    Star(a, 5, 2, {200, 200}, 100, -90);
    Star(b, 5, 2, {200, 200}, 100, -90);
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

// Outlines on a small grid share vertices, run along each other, cross at vertices and several at
// one point, and have horizontal edges; outlines off the grid cross anywhere.
TEST(Painter2D, FillCoversExactlyWhatTheRuleWinds) {
    std::mt19937 random(404);
    for (int iteration = 0; iteration < 300; ++iteration) {
        bool onGrid = iteration % 3 != 0;
        auto coordinate = [&] {
            return onGrid ? static_cast<float>(random() % 9) : static_cast<float>(random() % 8001) / 1000.0f;
        };
        std::vector<std::vector<Vector2>> outlines(1 + random() % 3);
        for (auto& outline : outlines) {
            for (unsigned points = 3 + random() % 7; points > 0; --points)
                outline.push_back({coordinate(), coordinate()});
        }
        for (FillRule rule : {FillRule::NonZero, FillRule::OddEven}) {
            DrawMesh mesh;
            ASSERT_TRUE(Painter2D::FillPolygons(mesh, outlines, rule, Color::White()));
            auto coverage = Testing::CheckFillCoverage(mesh, 0, outlines, rule, {-0.5f, -0.5f, 9, 9}, 20);
            ASSERT_EQ(coverage.wrong, 0) << (rule == FillRule::NonZero ? "non-zero" : "even-odd") << Describe(outlines)
                                         << "\nfirst wrong point " << coverage.firstWrong;
            ASSERT_GT(coverage.checked, 300);
        }
    }
}

// Arcs put vertices on both sides of a shape at heights a rounding error apart, and the rounded
// boxes of the UI (a border is a ring of two of them) meet their straight sides in tiny steps.
TEST(Painter2D, CurvedOutlinesFillExactlyWhatTheRuleWinds) {
    std::mt19937 random(2718);
    auto number = [&](float from, float to) {
        return from + (to - from) * static_cast<float>(random() % 10001) / 10000.0f;
    };
    for (int iteration = 0; iteration < 150; ++iteration) {
        DrawMesh mesh;
        const float tolerances[] = {0.05f, 0.375f, 1.5f};
        Painter2D p(mesh, tolerances[iteration % 3]);
        for (unsigned shapes = 1 + random() % 2; shapes > 0; --shapes) {
            Vector2 corner{number(0, 30), number(0, 30)};
            float w = number(4, 60), h = number(4, 60), r = number(0, std::min(w, h) / 2);
            Drawing::RoundedRectPath(p, {corner.x, corner.y, w, h}, r, r, r, r);
            if (random() % 2) {
                float border = number(0.5f, std::min(w, h) / 2);  // a border ring, as the UI draws one
                float inner = std::max(0.0f, r - border);
                Drawing::RoundedRectPath(p, {corner.x + border, corner.y + border, w - 2 * border, h - 2 * border},
                                         inner, inner, inner, inner);
            } else {
                Vector2 c{number(10, 60), number(10, 60)};
                float radius = number(1, 30);
                p.MoveTo({c.x + radius, c.y});
                p.Arc(c, radius, 0, random() % 2 ? 360.0f : -360.0f,
                      random() % 2 ? ArcDirection::Clockwise : ArcDirection::CounterClockwise);
                p.ClosePath();
            }
        }
        std::vector<std::vector<Vector2>> outlines;
        for (const auto& subpath : p.subpaths()) {
            if (subpath.points.size() >= 3) outlines.push_back(subpath.points);
        }
        FillRule rule = iteration % 2 ? FillRule::OddEven : FillRule::NonZero;
        p.Fill(rule);
        auto coverage = Testing::CheckFillCoverage(mesh, 0, outlines, rule, {-1, -1, 100, 100}, 50);
        ASSERT_EQ(coverage.wrong, 0) << "case " << iteration << ", first wrong point " << coverage.firstWrong;
    }
}

// A comb of 300 teeth, each side of its own height: some 600 edges are under way at every
// height and there are some 1500 heights with a vertex. Cutting at every vertex across every edge
// made about a million trapezoids of it; a fill must stay in proportion to its edges.
TEST(Painter2D, AFillGrowsWithItsEdgesNotWithEdgesTimesVertices) {
    std::vector<Vector2> comb{{0, 1000}};
    for (int i = 0; i < 300; ++i) {
        float x = static_cast<float>(i) * 10.0f, f = static_cast<float>(i);
        comb.push_back({x + 1, 500 + f * 0.31f});
        comb.push_back({x + 3, 1 + f * 0.37f});
        comb.push_back({x + 5, 400 + f * 0.43f});
        comb.push_back({x + 7, 999 - f * 0.29f});
        comb.push_back({x + 9, 1000});
    }
    const std::vector<std::vector<Vector2>> outlines{comb};
    DrawMesh mesh;
    ASSERT_TRUE(Painter2D::FillPolygons(mesh, outlines, FillRule::NonZero, Color::White()));
    EXPECT_LE(mesh.indices.size() / 3, 8 * comb.size());
    auto coverage = Testing::CheckFillCoverage(mesh, 0, outlines, FillRule::NonZero, {0, 0, 3000, 1000}, 120);
    EXPECT_EQ(coverage.wrong, 0) << coverage.firstWrong;
}

TEST(Painter2D, ASegmentBudgetStopsThePainterAndSaysSo) {
    struct Case {
        const char* name;
        std::size_t budget;
        void (*draw)(Painter2D&);
        bool over;
    };
    const Case cases[] = {
        {"a path of more segments than the budget", 100,
         [](Painter2D& p) {
             p.MoveTo({0, 0});
             for (int i = 1; i < 200; ++i) p.LineTo({static_cast<float>(i), static_cast<float>(i % 2)});
             p.Fill();
         },
         true},
        {"curves flattened past the budget", 100,
         [](Painter2D& p) {
             p.MoveTo({0, 0});
             p.BezierCurveTo({0, 1000}, {1000, 1000}, {1000, 0});
         },
         true},
        // 61 points, each edge crossing most of the others: some 1700 crossings.
        {"a fill crossing itself past the budget", 500, [](Painter2D& p) { Star(p, 61, 30), p.Fill(); }, true},
        {"the same fill within the budget", 5000, [](Painter2D& p) { Star(p, 61, 30), p.Fill(); }, false},
        {"round joins past the budget", 100,
         [](Painter2D& p) {
             p.lineWidth = 400;
             p.lineJoin = LineJoin::Round;
             Star(p, 5, 2);
             p.Stroke();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawMesh mesh;
        Painter2D p(mesh, 0.05f);
        p.SetSegmentBudget(c.budget);
        c.draw(p);
        EXPECT_EQ(p.overBudget(), c.over);
        EXPECT_LE(p.segmentsUsed(), c.budget);
        if (!c.over) {
            EXPECT_FALSE(mesh.empty());
            EXPECT_GT(p.segmentsUsed(), 61u);  // the crossings were paid for
            continue;
        }
        // Spent: nothing more is drawn, however small.
        const std::size_t drawn = mesh.indices.size();
        p.BeginPath();
        p.MoveTo({0, 0});
        p.LineTo({10, 0});
        p.LineTo({10, 10});
        p.Fill();
        p.Stroke();
        EXPECT_EQ(mesh.indices.size(), drawn);
    }
}

TEST(Painter2D, AFillOverItsBudgetAddsNothing) {
    DrawMesh mesh;
    Painter2D p(mesh);
    p.MoveTo({0, 0});
    p.LineTo({10, 0});
    p.LineTo({10, 10});
    p.Fill();
    const DrawMesh before = mesh;
    DrawMesh stars;
    Painter2D star(stars);
    Star(star, 61, 30);
    std::size_t spent = 0;
    EXPECT_FALSE(
        Painter2D::FillPolygons(mesh, {star.subpaths()[0].points}, FillRule::NonZero, Color::White(), 500, &spent));
    EXPECT_EQ(spent, 500u);
    EXPECT_EQ(mesh.vertices.size(), before.vertices.size());
    EXPECT_EQ(mesh.indices, before.indices);
    ASSERT_EQ(mesh.parts.size(), before.parts.size());
    EXPECT_EQ(mesh.parts.back().indexCount, before.parts.back().indexCount);
}

TEST(Painter2D, AddedTrianglesAreMovedAndTintedLikeTheOwnDrawing) {
    DrawMesh cached;
    Painter2D drawing(cached);
    drawing.fillColor = Color(1, 0.5f, 0, 1);
    drawing.MoveTo({0, 0});
    drawing.LineTo({10, 0});
    drawing.LineTo({10, 10});
    drawing.LineTo({0, 10});
    drawing.Fill();

    DrawMesh target;
    Painter2D earlier(target);  // something drawn before, so the added indices must follow on
    earlier.MoveTo({0, 0});
    earlier.LineTo({1, 0});
    earlier.LineTo({0, 1});
    earlier.Fill();
    const std::size_t firstVertex = target.vertices.size(), firstIndex = target.indices.size();
    const Color tint(0.5f, 1, 1, 0.5f);
    Painter2D copy(target, 0.25f, tint);
    copy.AddTriangles(cached, {100, 50});

    ASSERT_EQ(target.indices.size() - firstIndex, cached.indices.size());
    for (std::size_t i = 0; i < cached.indices.size(); ++i) {
        const DrawMeshVertex& from = cached.vertices[cached.indices[i]];
        const DrawMeshVertex& to = target.vertices[target.indices[firstIndex + i]];
        EXPECT_GE(target.indices[firstIndex + i], firstVertex);
        EXPECT_EQ(to.position, from.position + Vector2(100, 50));
        EXPECT_EQ(to.rgba, (Color(1, 0.5f, 0, 1) * tint).Packed());
    }
    EXPECT_NEAR(Area(target), 100 + 0.5f, 1e-3f);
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
