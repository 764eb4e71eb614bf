// The guide ribbon: the handles of the points, the curve, the flat band and the upright strips for
// a few point lists (a straight metre, a turn, segments too short to sample, one point, none), and
// the objects one call makes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/progression/Guide/GuideRenderer.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using Engine::Vector3;
using Guide::GuideRenderer;

namespace {

class GuideRendererTest : public Testing::EngineFixture {};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(GuideRendererTest, HandlesLieAlongTheWayAndToItsRight) {
    const auto chain = GuideRenderer::GetBezierPoints({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, 0.1f);
    ASSERT_EQ(chain.size(), 3u);
    // First point: along the first leg (+z), its right +x.
    ExpectNear(chain[0].StartHandle, {0, 0, -0.1f});
    ExpectNear(chain[0].EndHandle, {0, 0, 0.1f});
    ExpectNear(chain[0].RightHandle, {0.1f, 0, 0});
    // Middle point: along the line from its neighbour before to its neighbour after.
    const float d = 0.1f / std::sqrt(2.0f);
    ExpectNear(chain[1].Anchor, {0, 0, 1});
    ExpectNear(chain[1].EndHandle, {d, 0, 1 + d});
    // Last point: along the last leg (+x), its right -z.
    ExpectNear(chain[2].StartHandle, {0.9f, 0, 1});
    ExpectNear(chain[2].RightHandle, {1, 0, 0.9f});
}

TEST_F(GuideRendererTest, TheCurveRunsFromItsFirstToItsLastPointAndExtendsBeyond) {
    const Vector3 p0{0, 0, 0}, p1{0, 0, 1}, p2{1, 0, 1}, p3{1, 0, 0};
    ExpectNear(GuideRenderer::Bezier(p0, p1, p2, p3, 0), p0);
    ExpectNear(GuideRenderer::Bezier(p0, p1, p2, p3, 1), p3);
    ExpectNear(GuideRenderer::Bezier(p0, p1, p2, p3, 0.5f), {0.5f, 0, 0.75f});
    // Past 1 the same polynomial goes on: here back below z = 0 along the last leg's direction.
    EXPECT_LT(GuideRenderer::Bezier(p0, p1, p2, p3, 1.1f).z, 0.0f);
}

TEST_F(GuideRendererTest, MeshSizesFollowTheLengthOfEachSegment) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        size_t bandQuads;
        size_t stripQuads;
    };
    const Case cases[] = {
        {"no point", {}, 0, 0},
        {"one point", {{1, 0, 1}}, 0, 0},
        {"a straight metre", {{0, 0, 0}, {0, 0, 1}}, 5, 2},
        {"0.19 m: too short for a sample", {{0, 0, 0}, {0, 0, 0.19f}}, 0, 0},
        {"0.45 m: a band but no strip", {{0, 0, 0}, {0, 0, 0.45f}}, 2, 0},
        {"a gap at a short middle segment", {{0, 0, 0}, {0, 0, 1}, {0, 0, 1.125f}, {0, 0, 2.125f}}, 10, 4},
        {"two legs of 2 m and 1.5 m", {{0, 0, 0}, {2, 0, 0}, {2, 0, 1.5f}}, 17, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto band = GuideRenderer::GetHorizontalMesh(c.points);
        EXPECT_EQ(band->name(), "GuideMesh");
        EXPECT_EQ(band->vertices().size(), 4 * c.bandQuads);
        EXPECT_EQ(band->uv().size(), 4 * c.bandQuads);
        EXPECT_EQ(band->triangles().size(), 6 * c.bandQuads);
        const auto [left, right] = GuideRenderer::GetVerticalMeshes(c.points);
        for (const auto& strip : {left, right}) {
            EXPECT_EQ(strip->name(), "GuideMesh");
            EXPECT_EQ(strip->vertices().size(), 4 * c.stripQuads);
            EXPECT_EQ(strip->triangles().size(), 6 * c.stripQuads);
        }
    }
}

TEST_F(GuideRendererTest, AStraightBandIsFlatTwentyCentimetresWideAndEndsOnTheNextPoint) {
    const auto band = GuideRenderer::GetHorizontalMesh({{0, 0.1f, 0}, {0, 0.1f, 1}});
    const auto& v = band->vertices();
    ASSERT_EQ(v.size(), 20u);
    for (size_t i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(v[i].y, 0.1f, 1e-5f);
        // Left edge first (the side is up × direction, +x for +z): -x, then +x.
        EXPECT_NEAR(v[i].x, i % 2 == 0 ? -0.1f : 0.1f, 1e-4f);
    }
    ExpectNear(v[0], {-0.1f, 0.1f, 0});
    ExpectNear(v[19], {0.1f, 0.1f, 1});
    // Each sample is its own quad; neighbours meet at the same curve point.
    ExpectNear(v[2], v[4]);
    // Wound so the band faces up.
    EXPECT_EQ(std::vector<uint32_t>(band->triangles().begin(), band->triangles().begin() + 6),
              (std::vector<uint32_t>{0, 2, 1, 1, 2, 3}));
    ASSERT_FALSE(band->normals().empty());
    EXPECT_GT(band->normals()[0].y, 0.99f);
}

TEST_F(GuideRendererTest, TheUprightStripStandsOnTheCurveAndIsWoundBothWays) {
    const auto [left, right] = GuideRenderer::GetVerticalMeshes({{0, 0, 0}, {0, 0, 1}});
    const auto& v = left->vertices();
    ASSERT_EQ(v.size(), 8u);
    ExpectNear(v[0], {0, 0, 0});
    ExpectNear(v[1], {0, 0.5f, 0});
    ExpectNear(v[2], {0, 0, 0.5f});
    ExpectNear(v[7], {0, 0.5f, 1});
    EXPECT_EQ(right->vertices().size(), v.size());
    const std::vector<uint32_t> front(left->triangles().begin(), left->triangles().begin() + 6);
    const std::vector<uint32_t> back(right->triangles().begin(), right->triangles().begin() + 6);
    EXPECT_EQ(front, (std::vector<uint32_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(back, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_NEAR(left->normals()[0].x, -right->normals()[0].x, 1e-4f);
    EXPECT_GT(std::abs(left->normals()[0].x), 0.99f);
}

TEST_F(GuideRendererTest, RenderMakesTheThreeRibbonObjectsUnderTheParent) {
    GameObject* parent = GameObject::Create("Level");
    parent->transform().SetPosition({5, 0, 5});
    const auto material = Engine::Material::Create();
    GameObject* guide = GuideRenderer::Render({{0, 0, 0}, {0, 0, 2}}, &parent->transform(), material);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->name(), "GuideMesh");
    EXPECT_EQ(guide->transform().parent(), &parent->transform());
    ExpectNear(guide->transform().position(), {0, 0, 0});  // made at the origin, kept there
    const char* names[] = {"GuideMeshHorizontal", "GuideMeshVerticalLeft", "GuideMeshVerticalRight"};
    const size_t quads[] = {10, 4, 4};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        Engine::Transform* child = guide->transform().Find(names[i]);
        ASSERT_NE(child, nullptr);
        auto* filter = child->gameObject().GetComponent<Engine::MeshFilter>();
        auto* renderer = child->gameObject().GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(filter->sharedMesh()->vertices().size(), 4 * quads[i]);
        EXPECT_EQ(renderer->sharedMaterial(), material);
    }
}

TEST_F(GuideRendererTest, OnePointDrawsNothingAndSaysSo) {
    GameObject* guide = GuideRenderer::Render({{1, 0, 1}}, nullptr, Engine::Material::Create());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->transform().childCount(), 0);
    EXPECT_EQ(Logged().Count("needs two points"), 1);
}

}  // namespace
