// The road-mesh tool: the slab laid along the path points (quads, caps, winding, texture
// coordinates), what it refuses, and the control handles kept mirrored through their point.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/PathTool/RoadMeshGenerator.h"
#include "game/world/PathTool/SymmetricHandleController.h"
#include "tests/game/world/NearSupport.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using PathTool::RoadMeshGenerator;
using PathTool::SymmetricHandleController;

using Testing::Near;

namespace {

class RoadMeshTest : public Testing::EngineFixture {
protected:
    static constexpr float THIRD = 8.0f / 3;

    void SetUp() override {
        EngineFixture::SetUp();
        root = GameObject::Create("Road");
        generator = root->AddComponent<RoadMeshGenerator>();
    }

    // A path point at `at` with its handles `reach` ahead and behind along `along`, and its side
    // handle `side` away from it (its local position, so its length is the half-width).
    SymmetricHandleController* Point(Vector3 at, Vector3 along, Vector3 side, float reach = 1) {
        GameObject* go =
            GameObject::Create("Point" + std::to_string(root->transform().childCount()), &root->transform());
        go->transform().SetPosition(at);
        auto* controller = go->AddComponent<SymmetricHandleController>();
        auto handle = [&](const char* name, Vector3 local) {
            Transform& t = GameObject::Create(name, &go->transform())->transform();
            t.SetLocalPosition(local);
            return Engine::Ref<Transform>(&t);
        };
        controller->point.anchor = Engine::Ref<Transform>(&go->transform());
        controller->point.handle1 = handle("Handle1", along * -reach);
        controller->point.handle2 = handle("Handle2", along * reach);
        controller->point.handle3 = handle("Handle3", side);
        controller->lastHandle1Pos = controller->point.handle1->position();
        controller->lastHandle2Pos = controller->point.handle2->position();
        return controller;
    }

    std::array<Vector3, 4> Quad(int index) const {
        const auto& v = generator->generatedMesh->vertices();
        return {v[index * 4], v[index * 4 + 1], v[index * 4 + 2], v[index * 4 + 3]};
    }
    std::vector<uint32_t> Triangles(int index) const {
        const auto& t = generator->generatedMesh->triangles();
        return {t.begin() + index * 6, t.begin() + index * 6 + 6};
    }
    // The indices a quad starting at vertex b gets with each winding.
    static std::vector<uint32_t> Winding(int index, bool flipped) {
        const uint32_t b = index * 4;
        return flipped ? std::vector<uint32_t>{b, b + 1, b + 2, b + 1, b + 3, b + 2}
                       : std::vector<uint32_t>{b, b + 2, b + 1, b + 1, b + 2, b + 3};
    }
    int RoadObjects() const {
        int count = 0;
        for (Transform* child : root->transform().children()) count += child->gameObject().name() == "GeneratedRoad";
        return count;
    }

    GameObject* root = nullptr;
    RoadMeshGenerator* generator = nullptr;
};

TEST_F(RoadMeshTest, ASlabBetweenTwoPointsHasItsQuadsThenTheStartCapThenTheEndCap) {
    // Handles a third of the way along make the straight path's steps even.
    Point({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, THIRD);
    Point({0, 0, 8}, {0, 0, 1}, {1, 0, 0}, THIRD);
    Point({5, 0, 20}, {0, 0, 1}, {1, 0, 0})
        ->gameObject()
        .SetActive(false);  // an inactive point is not part of the path

    generator->GenerateRoadMesh();

    ASSERT_NE(generator->generatedMesh, nullptr);
    const Engine::Mesh& mesh = *generator->generatedMesh;
    EXPECT_EQ(mesh.name(), "RoadMesh");
    ASSERT_EQ(mesh.vertexCount(), 72);
    ASSERT_EQ(mesh.triangles().size(), 108u);
    ASSERT_EQ(mesh.uv().size(), 72u);
    EXPECT_EQ(mesh.normals().size(), 72u);
    for (int q = 0; q < 18; ++q) {
        const auto& uv = mesh.uv();
        EXPECT_EQ(uv[q * 4], (Vector2{0, 0}));
        EXPECT_EQ(uv[q * 4 + 1], (Vector2{1, 0}));
        EXPECT_EQ(uv[q * 4 + 2], (Vector2{0, 1}));
        EXPECT_EQ(uv[q * 4 + 3], (Vector2{1, 1}));
    }

    // Each step of 2 m: surface (normal), offset face 0.5 below it (flipped), left wall (flipped),
    // right wall (normal); the side runs along +x and the path along +z.
    const Vector3 down{0, -0.5f, 0};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const float z0 = step * 2.0f, z1 = z0 + 2;
        const Vector3 ls{-1, 0, z0}, rs{1, 0, z0}, le{-1, 0, z1}, re{1, 0, z1};
        const std::array<std::array<Vector3, 4>, 4> faces{{{ls, rs, le, re},
                                                           {ls + down, rs + down, le + down, re + down},
                                                           {ls, ls + down, le, le + down},
                                                           {rs, rs + down, re, re + down}}};
        const std::array<bool, 4> flipped{false, true, true, false};
        for (int f = 0; f < 4; ++f) {
            const int quad = step * 4 + f;
            const auto corners = Quad(quad);
            for (int c = 0; c < 4; ++c) EXPECT_TRUE(Near(corners[c], faces[f][c])) << "face " << f << " corner " << c;
            EXPECT_EQ(Triangles(quad), Winding(quad, flipped[f])) << "face " << f;
        }
    }
    const auto start = Quad(16);
    const std::array<Vector3, 4> startCap{Vector3{-1, -0.5f, 0}, {1, -0.5f, 0}, {-1, 0, 0}, {1, 0, 0}};
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(Near(start[c], startCap[c])) << "start cap corner " << c;
    EXPECT_EQ(Triangles(16), Winding(16, false));
    const auto end = Quad(17);
    const std::array<Vector3, 4> endCap{Vector3{-1, -0.5f, 8}, {1, -0.5f, 8}, {-1, 0, 8}, {1, 0, 8}};
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(Near(end[c], endCap[c])) << "end cap corner " << c;
    EXPECT_EQ(Triangles(17), Winding(17, true));

    // The road hangs at the world origin under the generator, drawn with a plain lit material.
    ASSERT_EQ(RoadObjects(), 1);
    GameObject& road = root->transform().Find("GeneratedRoad")->gameObject();
    EXPECT_TRUE(Near(road.transform().position(), Vector3::Zero()));
    EXPECT_EQ(road.GetComponent<Engine::MeshFilter>()->sharedMesh(), generator->generatedMesh);
    EXPECT_NE(road.GetComponent<Engine::MeshRenderer>()->sharedMaterial(), nullptr);
    EXPECT_EQ(Logged().Count("Road mesh generated!", Engine::LogLevel::Info), 1);

    generator->GenerateRoadMesh();
    EXPECT_EQ(RoadObjects(), 2) << "a second build adds a second road and keeps the first";
}

TEST_F(RoadMeshTest, ThreePointsJoinTwoSegmentsWithCapsOnlyAtTheEnds) {
    Point({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, THIRD);
    Point({0, 0, 8}, {0, 0, 1}, {1.5f, 0, 0}, THIRD);
    Point({0, 0, 16}, {0, 0, 1}, {2, 0, 0}, THIRD);
    generator->Segments = 2;

    generator->GenerateRoadMesh();

    ASSERT_NE(generator->generatedMesh, nullptr);
    const Engine::Mesh& mesh = *generator->generatedMesh;
    const int quads = 2 * 2 * 4 + 2;
    ASSERT_EQ(mesh.vertexCount(), quads * 4);
    ASSERT_EQ(mesh.triangles().size(), static_cast<size_t>(quads * 6));
    // First segment (quads 0-7), the start cap, the second segment (9-16), the end cap.
    EXPECT_TRUE(Near(Quad(8)[3], {1, 0, 0}));
    EXPECT_EQ(Triangles(8), Winding(8, false));
    EXPECT_TRUE(Near(Quad(quads - 1)[3], {2, 0, 16}));
    EXPECT_EQ(Triangles(quads - 1), Winding(quads - 1, true));
    // The half-width runs from 1 to 1.5 over the first segment and on to 2 over the second.
    EXPECT_TRUE(Near(Quad(0)[0], {-1, 0, 0}));
    EXPECT_TRUE(Near(Quad(0)[3], {1.25f, 0, 4}));
    EXPECT_TRUE(Near(Quad(9)[1], {1.5f, 0, 8}));
    EXPECT_TRUE(Near(Quad(13)[3], {2, 0, 16}));
    for (int q = 0; q < quads; ++q) {
        const int face = q < 8 ? q % 4 : (q - 9) % 4;  // surface, offset face, left wall, right wall
        const bool flipped = q == 8 ? false : q == quads - 1 ? true : face == 1 || face == 2;
        EXPECT_EQ(Triangles(q), Winding(q, flipped)) << "quad " << q;
    }
}

TEST_F(RoadMeshTest, ASideHandleOnItsPointClosesTheSlabToALineThere) {
    Point({0, 0, 0}, {0, 0, 1}, {0, 0, 0});
    Point({0, 0, 8}, {0, 0, 1}, {1, 0, 0});
    generator->GenerateRoadMesh();
    ASSERT_NE(generator->generatedMesh, nullptr);
    for (const Vector3& corner : Quad(0)) {
        if (corner.z < 1e-4f) {
            EXPECT_TRUE(Near(corner, Vector3::Zero()));
        }
    }
}

TEST_F(RoadMeshTest, FewerThanTwoPointsOnlyWarn) {
    for (int points : {0, 1}) {
        SCOPED_TRACE(points);
        if (points == 1) Point({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
        generator->GenerateRoadMesh();
        EXPECT_EQ(generator->generatedMesh, nullptr);
        EXPECT_EQ(RoadObjects(), 0);
        EXPECT_EQ(Logged().Count("Need at least 2 Bezier points.", Engine::LogLevel::Warning), points + 1);
        EXPECT_EQ(Logged().Count("Road mesh generated!", Engine::LogLevel::Info), 0);
    }
}

TEST_F(RoadMeshTest, TheBezierPointIsTheCubicBlendAndTIsNotClamped) {
    const Vector3 p0{0, 0, 0}, p1{0, 3, 0}, p2{3, 3, 0}, p3{3, 0, 0};
    EXPECT_TRUE(Near(RoadMeshGenerator::Bezier(p0, p1, p2, p3, 0), p0));
    EXPECT_TRUE(Near(RoadMeshGenerator::Bezier(p0, p1, p2, p3, 1), p3));
    EXPECT_TRUE(Near(RoadMeshGenerator::Bezier(p0, p1, p2, p3, 0.5f), {1.5f, 2.25f, 0}));
    EXPECT_TRUE(Near(RoadMeshGenerator::Bezier(p0, p1, p2, p3, 2), {-12, -18, 0}));
}

TEST_F(RoadMeshTest, DraggingOneHandleMirrorsTheOtherThroughThePoint) {
    struct Case {
        const char* name;
        Vector3 pointMove, handle1Move, handle2Move;
        Vector3 handle1, handle2;  // world positions after the frame
    };
    // The point at (0, 0, 5) with its handles at z 4 and z 6.
    const Case cases[] = {
        {"handle1 dragged", {}, {1, 0, 0}, {}, {1, 0, 4}, {-1, 0, 6}},
        {"handle2 dragged", {}, {}, {0, 2, 0}, {0, -2, 4}, {0, 2, 6}},
        {"both dragged: handle1 wins", {}, {1, 0, 0}, {0, 2, 0}, {1, 0, 4}, {-1, 0, 6}},
        {"the whole point moved", {3, 0, 0}, {}, {}, {3, 0, 4}, {3, 0, 6}},
        {"a move below the threshold", {}, {5e-6f, 0, 0}, {}, {5e-6f, 0, 4}, {0, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SymmetricHandleController* controller = Point({0, 0, 5}, {0, 0, 1}, {1, 0, 0});
        PathTool::BezierAnchor& p = controller->point;
        p.anchor->SetPosition(p.anchor->position() + c.pointMove);
        p.handle1->SetPosition(p.handle1->position() + c.handle1Move);
        p.handle2->SetPosition(p.handle2->position() + c.handle2Move);
        Step();
        EXPECT_TRUE(Near(p.handle1->position(), c.handle1, 1e-6f));
        EXPECT_TRUE(Near(p.handle2->position(), c.handle2, 1e-6f));
        Step();  // the places seen after a change are stored, so the next frame changes nothing
        EXPECT_TRUE(Near(p.handle1->position(), c.handle1, 1e-6f));
        EXPECT_TRUE(Near(p.handle2->position(), c.handle2, 1e-6f));
        Engine::Destroy(&controller->gameObject());
        Step();
    }
}

}  // namespace
