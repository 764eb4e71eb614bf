// Building navigation meshes from scene geometry and querying paths and positions on them.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/navigation/NavTestScene.h"

using namespace Engine;
using namespace NavTest;

namespace {

class NavMeshTest : public Testing::EngineFixture {};

float PathLength(const std::vector<Vector3>& corners) {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
    return total;
}

// Where the polyline crosses the plane z = 0 (x of each crossing).
std::vector<float> CrossingsOfZeroZ(const std::vector<Vector3>& corners) {
    std::vector<float> xs;
    for (size_t i = 1; i < corners.size(); ++i) {
        Vector3 a = corners[i - 1], b = corners[i];
        if ((a.z < 0) != (b.z < 0)) xs.push_back(a.x + (b.x - a.x) * (-a.z / (b.z - a.z)));
    }
    return xs;
}

TEST_F(NavMeshTest, PathCornersGoRoundAWall) {
    MakeWallScene();
    NavMeshSurface* surface = MakeSurface();
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    // Starts and ends at the requested points (on the floor), turning past the wall's end.
    EXPECT_NEAR(Vector3::Distance(path.corners.front(), {0, 0, -5}), 0, 0.15f);
    EXPECT_NEAR(Vector3::Distance(path.corners.back(), {0, 0, 5}), 0, 0.15f);
    for (float x : CrossingsOfZeroZ(path.corners)) EXPECT_GT(x, 5.0f + 0.25f);
    EXPECT_GT(PathLength(path.corners), 2 * std::sqrt(5.5f * 5.5f + 5 * 5.0f) - 0.2f);

    // Where nothing is in the way the path is one straight line.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {5, 0, -5}, path));
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavMeshTest, ATurnedWallBlocksAlongItsWholeLength) {
    Floor({0, 0, 0}, 30, 30);
    // 16 m long, turned 45 degrees about the vertical: from about (-5.7, -5.7) to (5.7, 5.7).
    Box("Wall", {0, 1, 0}, {0.5f, 2, 16})->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    ASSERT_TRUE(MakeSurface()->BuildNavMesh().IsOk());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, 4}, {4, 0, -4}, path));
    EXPECT_GT(path.corners.size(), 2u);
    // Round one end of the wall: past its tip, well beyond the straight 11.3 m.
    EXPECT_GT(PathLength(path.corners), 2 * std::sqrt(5.7f * 5.7f * 2) - 0.5f);
    // Beside the wall, both sides stay walkable.
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({-1.5f, 0, 1.5f}, 0.1f, hit));
    EXPECT_TRUE(NavMesh::SamplePosition({1.5f, 0, -1.5f}, 0.1f, hit));
}

TEST_F(NavMeshTest, UnreachableOrOffMeshTargetsFail) {
    Floor({0, 0, 0}, 10, 10);
    Floor({30, 0, 0}, 5, 5);  // an island with no way onto it
    ASSERT_TRUE(MakeSurface()->BuildNavMesh().IsOk());

    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {30, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(path.corners.back().x, 5.0f);  // as near as the mainland gets

    struct Case {
        const char* what;
        Vector3 from, to;
    };
    for (const Case& c : {Case{"target far from any mesh", {0, 0, 0}, {0, 0, 60}},
                          Case{"start far from any mesh", {0, 30, 0}, {1, 0, 1}},
                          Case{"target high above the floor", {0, 0, 0}, {2, 8, 2}}}) {
        EXPECT_FALSE(NavMesh::CalculatePath(c.from, c.to, path)) << c.what;
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid) << c.what;
        EXPECT_TRUE(path.corners.empty()) << c.what;
    }
    // The island itself is walkable.
    EXPECT_TRUE(NavMesh::CalculatePath({29, 0, -1}, {31, 0, 1}, path));
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestMeshPointWithinTheDistance) {
    Floor({0, 0, 0}, 10, 10);
    ASSERT_TRUE(MakeSurface()->BuildNavMesh().IsOk());
    struct Case {
        Vector3 point;
        float maxDistance;
        bool hit;
        Vector3 expected;
    };
    for (const Case& c : {Case{{1, 1, 2}, 1.5f, true, {1, 0, 2}}, Case{{1, 1, 2}, 0.5f, false, {}},
                          // The walkable edge: the agent radius in from the side, rounded to whole cells.
                          Case{{7, 0, 0}, 3.0f, true, {4.6f, 0, 0}}, Case{{7, 0, 0}, 1.0f, false, {}},
                          Case{{1, 1, 2}, -1.0f, false, {}}}) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, hit), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.15f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.15f);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
    }
}

TEST_F(NavMeshTest, AgentSettingsShapeTheMesh) {
    // A 2 m gap between two walls: open to thin agents, closed to wide ones.
    Floor({0, 0, 0}, 20, 20);
    Box("WallLeft", {-4, 1, 0}, {6, 2, 0.5f});
    Box("WallRight", {4, 1, 0}, {6, 2, 0.5f});
    struct Case {
        float radius;
        bool through;
    };
    for (const Case& c : {Case{0.3f, true}, Case{0.8f, false}}) {
        NavMeshSurface* surface = MakeSurface();
        surface->settings.agentRadius = c.radius;
        ASSERT_TRUE(surface->BuildNavMesh().IsOk());
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path)) << c.radius;
        EXPECT_EQ(PathLength(path.corners) < 10.5f, c.through) << "radius " << c.radius;
        Destroy(&surface->gameObject());
        Step();
    }
}

TEST_F(NavMeshTest, StepsAndSlopesFollowClimbAndSlopeLimits) {
    Floor({0, 0, 0}, 10, 10);
    Floor({0, 0.3f, 10}, 10, 10);  // a 0.3 m step up at z = 5
    // A free-standing 15 degree ramp.
    GameObject* ramp = Box("Ramp", {0, 2, 30}, {4, 0.2f, 6});
    ramp->transform().SetRotation(Quaternion::Euler(-15, 0, 0));
    struct Case {
        float maxClimb, maxSlope;
        bool stepReachable, rampWalkable;
    };
    for (const Case& c : {Case{0.4f, 45, true, true}, Case{0.2f, 45, false, true}, Case{0.4f, 10, true, false}}) {
        NavMeshSurface* surface = MakeSurface();
        surface->settings.maxClimb = c.maxClimb;
        surface->settings.maxSlope = c.maxSlope;
        ASSERT_TRUE(surface->BuildNavMesh().IsOk());
        NavMeshPath path;
        EXPECT_EQ(NavMesh::CalculatePath({0, 0, 0}, {0, 0.3f, 9}, path), c.stepReachable)
            << c.maxClimb << " " << c.maxSlope;
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition({0, 2.2f, 30}, 0.3f, hit), c.rampWalkable) << c.maxClimb << " " << c.maxSlope;
        Destroy(&surface->gameObject());
        Step();
    }
}

TEST_F(NavMeshTest, SeveralSurfacesAreBuiltAndQueriedSeparately) {
    NavMeshSurface* near = MakeSurface("Near", NavMeshCollectObjects::Children);
    NavMeshSurface* far = MakeSurface("Far", NavMeshCollectObjects::Children);
    MakeWallScene(&near->transform());
    Floor({100, 0, 0}, 10, 10, &far->transform());

    ASSERT_TRUE(near->BuildNavMesh().IsOk());
    ASSERT_TRUE(far->BuildNavMesh().IsOk());
    EXPECT_EQ(NavMesh::MeshCount(), 2);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    for (float x : CrossingsOfZeroZ(path.corners)) EXPECT_GT(x, 5.0f);  // the near surface has its wall
    EXPECT_TRUE(NavMesh::CalculatePath({98, 0, -3}, {102, 0, 3}, path));
    // A path never joins two meshes.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {100, 0, 0}, path));

    // Each surface collects only its own children: the far one has no wall and no near floor.
    NavMeshHit hit;
    far->RemoveData();
    near->RemoveData();
    ASSERT_TRUE(far->BuildNavMesh().IsOk());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -5}, 1.0f, hit));
}

TEST_F(NavMeshTest, RebuildingReplacesTheSurfacesMesh) {
    WallScene scene = MakeWallScene();
    NavMeshSurface* surface = MakeSurface();
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_GT(path.corners.size(), 2u);

    scene.wall->SetActive(false);
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    EXPECT_EQ(NavMesh::MeshCount(), 1);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.corners.size(), 2u);

    // A rebuild that finds nothing walkable drops the old mesh and says why.
    scene.floor->SetActive(false);
    Testing::LogRecorder log;
    EXPECT_FALSE(surface->BuildNavMesh().IsOk());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(surface->hasData());
    EXPECT_EQ(NavMesh::MeshCount(), 0);
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
}

TEST_F(NavMeshTest, ADisabledOrDestroyedSurfaceLeavesTheQueries) {
    Floor({0, 0, 0}, 10, 10);
    NavMeshSurface* surface = MakeSurface();
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    NavMeshHit hit;
    surface->SetEnabled(false);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1, hit));
    surface->SetEnabled(true);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 1, hit));
    Destroy(&surface->gameObject());
    Step();
    EXPECT_EQ(NavMesh::MeshCount(), 0);
}

TEST_F(NavMeshTest, CollectionHonoursLayersActivityAndCollectors) {
    // Four 10 m floors side by side; each case says which must be on the mesh.
    GameObject* plain = Floor({0, 0, 0}, 10, 10);
    GameObject* onLayer5 = Floor({20, 0, 0}, 10, 10);
    onLayer5->SetLayer(5);
    GameObject* inactive = Floor({40, 0, 0}, 10, 10);
    inactive->SetActive(false);
    GameObject* disabledBox = Floor({60, 0, 0}, 10, 10);
    disabledBox->GetComponent<NavMeshObstacleBox>()->SetEnabled(false);
    // A floor given by a registered collector, and one given as a triangle mesh.
    int collector = NavMeshSurface::AddCollector([](const NavMeshCollectRequest& request, NavMeshSource& source) {
        if (request.layerMask & 1) source.AddBox({80, -0.25f, 0}, {10, 0.5f, 10});
    });
    GameObject* meshFloor = GameObject::Create("MeshFloor");
    meshFloor->transform().SetPosition({100, 0, 0});
    meshFloor->transform().SetLocalScale({10, 1, 10});
    auto* geometry = meshFloor->AddComponent<NavMeshGeometry>();
    geometry->vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
    geometry->indices = {0, 1, 2, 0, 2, 3};

    struct Case {
        int layerMask;
        bool expected[6];
    };
    for (const Case& c :
         {Case{~0, {true, true, false, false, true, true}}, Case{1, {true, false, false, false, true, true}},
          Case{1 << 5, {false, true, false, false, false, false}}}) {
        NavMeshSurface* surface = MakeSurface();
        surface->layerMask = c.layerMask;
        static_cast<void>(surface->BuildNavMesh());
        for (int i = 0; i < 6; ++i) {
            NavMeshHit hit;
            EXPECT_EQ(NavMesh::SamplePosition({20.0f * static_cast<float>(i), 0, 0}, 0.5f, hit), c.expected[i])
                << "mask " << c.layerMask << " floor " << i;
        }
        Destroy(&surface->gameObject());
        Step();
    }
    NavMeshSurface::RemoveCollector(collector);
    (void)plain;
}

TEST_F(NavMeshTest, TrianglesFacingDownOrMarkedUnwalkableAreNotWalkedOn) {
    // The same quad three ways: clockwise from above (walkable), anticlockwise (its underside
    // faces up), and walkable but flagged as not.
    struct Case {
        std::vector<int> indices;
        bool walkable, expected;
    };
    for (const Case& c : {Case{{0, 1, 2, 0, 2, 3}, true, true}, Case{{0, 2, 1, 0, 3, 2}, true, false},
                          Case{{0, 1, 2, 0, 2, 3}, false, false}}) {
        GameObject* go = GameObject::Create("Quad");
        auto* geometry = go->AddComponent<NavMeshGeometry>();
        geometry->vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
        geometry->indices = c.indices;
        geometry->walkable = c.walkable;
        NavMeshSurface* surface = MakeSurface();
        EXPECT_EQ(surface->BuildNavMesh().IsOk(), c.expected);
        Destroy(go);
        Destroy(&surface->gameObject());
        Step();
    }
}

TEST_F(NavMeshTest, ABoxMarkedUnwalkableIsWalkedAroundNotOver) {
    Floor({0, 0, 0}, 20, 20);
    // Low enough to step onto if it were walkable.
    Box("Crate", {0, 0.1f, 0}, {4, 0.2f, 4}, nullptr, false);
    ASSERT_TRUE(MakeSurface()->BuildNavMesh().IsOk());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.2f, 0}, 0.5f, hit));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_GT(path.corners.size(), 2u);
}

TEST_F(NavMeshTest, InvalidSettingsAreRefusedWithAReason) {
    Floor({0, 0, 0}, 10, 10);
    struct Case {
        const char* what;
        void (*apply)(NavMeshBuildSettings&);
    };
    for (const Case& c : {Case{"cell size 0", [](NavMeshBuildSettings& s) { s.cellSize = 0; }},
                          Case{"slope 90", [](NavMeshBuildSettings& s) { s.maxSlope = 90; }},
                          Case{"negative radius", [](NavMeshBuildSettings& s) { s.agentRadius = -1; }},
                          Case{"NaN height", [](NavMeshBuildSettings& s) { s.agentHeight = std::nanf(""); }},
                          Case{"tiny tiles", [](NavMeshBuildSettings& s) { s.tileSize = 4; }}}) {
        NavMeshBuildSettings settings;
        c.apply(settings);
        EXPECT_FALSE(settings.Validate().empty()) << c.what;
        NavMeshSurface* surface = MakeSurface();
        surface->settings = settings;
        Testing::LogRecorder log;
        EXPECT_FALSE(surface->BuildNavMesh().IsOk()) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        Destroy(&surface->gameObject());
        Step();
    }
}

TEST_F(NavMeshTest, GeometryTooWideForOneMeshIsRefused) {
    Floor({0, 0, 0}, 1e6f, 10);
    Testing::LogRecorder log;
    EXPECT_FALSE(MakeSurface()->BuildNavMesh().IsOk());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(NavMeshTest, PathsCrossAGridOfRoomsThroughTheirDoors) {
    // 4 x 4 rooms of 10 m, walls 3 m high with a 2 m door in the middle of each: the mesh spans
    // several tiles and every way between rooms is a door.
    constexpr int ROOMS = 4;
    for (int x = 0; x < ROOMS; ++x) {
        for (int z = 0; z < ROOMS; ++z) {
            Vector3 corner{x * 10.0f, 0, z * 10.0f};
            Floor(corner + Vector3{5, 0, 5}, 10, 10);
            for (float side : {-1.0f, 1.0f}) {
                Box("WallSouth", corner + Vector3{5 + side * 3, 1.5f, 0}, {4, 3, 0.2f});
                Box("WallWest", corner + Vector3{0, 1.5f, 5 + side * 3}, {0.2f, 3, 4});
            }
        }
    }
    Box("WallNorth", {20, 1.5f, 40}, {40, 3, 0.2f});
    Box("WallEast", {40, 1.5f, 20}, {0.2f, 3, 40});
    ASSERT_TRUE(MakeSurface()->BuildNavMesh().IsOk());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 2}, {38, 0, 38}, path));
    EXPECT_GT(PathLength(path.corners), std::sqrt(2.0f) * 36);
    // Every wall line is crossed in a door.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        Vector3 a = path.corners[i - 1], b = path.corners[i];
        for (float line = 10; line < 40; line += 10) {
            if ((a.x < line) != (b.x < line)) {
                float z = a.z + (b.z - a.z) * (line - a.x) / (b.x - a.x);
                EXPECT_LT(std::fabs(std::fmod(z, 10.0f) - 5), 1.0f) << "x = " << line;
            }
            if ((a.z < line) != (b.z < line)) {
                float x = a.x + (b.x - a.x) * (line - a.z) / (b.z - a.z);
                EXPECT_LT(std::fabs(std::fmod(x, 10.0f) - 5), 1.0f) << "z = " << line;
            }
        }
    }
}

TEST_F(NavMeshTest, AFloorLargerThanOneTileIsSeamless) {
    // 60 m at the default cells and tiles is five tiles a side; a path crosses them all.
    Floor({0, 0, 0}, 60, 60);
    NavMeshSurface* surface = MakeSurface();
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-28, 0, -28}, {28, 0, 28}, path));
    EXPECT_NEAR(PathLength(path.corners), std::sqrt(2.0f) * 56, 0.5f);
}

}  // namespace
