// Floors built from room pieces: tiles built once per kind of piece, placed on a shared grid,
// with other geometry carved out as obstacles.
#include <gtest/gtest.h>

#include <DetourNode.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/navigation/internal/NavMeshData.h"
#include "engine/navigation/internal/NavMeshRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "tests/engine/navigation/NavTestScene.h"

using namespace Engine;
using namespace NavTest;

namespace {

constexpr float ROOM = 5.0f;
constexpr float WALL = 0.2f;
constexpr float WALL_HEIGHT = 2.5f;
constexpr float DOOR = 1.6f;

// Open sides of a room, one bit each.
constexpr int EAST = 1, WEST = 2, NORTH = 4, SOUTH = 8;

enum class Made { Boxes, Colliders, Mesh };

// A solid box under `parent`, as an obstacle box or a physics collider.
void Solid(Made made, const std::string& name, Vector3 center, Vector3 size, Transform* parent) {
    if (made != Made::Colliders) {
        Box(name, center, size, parent);
        return;
    }
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(center);
    go->AddComponent<BoxCollider>(size);
}

// A 5 m room piece centred at `centre` (floor top at its y): a floor, walls just inside its edges
// and a door in the middle of each open side. Rooms with the same openings are copies of one
// template (their objects share a name). Made of obstacle boxes, of colliders, or with a
// triangle-mesh floor.
GameObject* Room(Vector3 centre, int open, Made made = Made::Boxes, Transform* parent = nullptr) {
    GameObject* root = GameObject::Create("Room" + std::to_string(open), parent);
    root->transform().SetPosition(centre);
    auto* piece = root->AddComponent<NavMeshBlock>();
    piece->width = ROOM;
    piece->depth = ROOM;
    Transform* t = &root->transform();
    if (made == Made::Mesh) {
        GameObject* floor = GameObject::Create("Floor", t);
        floor->transform().SetPosition(centre);
        auto* mesh = floor->AddComponent<NavMeshGeometry>();
        const float h = ROOM * 0.5f;
        mesh->vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
    } else {
        Solid(made, "Floor", centre + Vector3{0, -0.25f, 0}, {ROOM, 0.5f, ROOM}, t);
    }
    const float edge = ROOM * 0.5f - WALL * 0.5f;
    const float segment = (ROOM - DOOR) * 0.5f;
    struct Side {
        int bit;
        Vector3 middle, along;
    };
    for (const Side& side : {Side{EAST, {edge, 0, 0}, {0, 0, 1}}, Side{WEST, {-edge, 0, 0}, {0, 0, 1}},
                             Side{NORTH, {0, 0, edge}, {1, 0, 0}}, Side{SOUTH, {0, 0, -edge}, {1, 0, 0}}}) {
        auto wall = [&](Vector3 offset, float length) {
            Vector3 size = side.along.x != 0 ? Vector3{length, WALL_HEIGHT, WALL} : Vector3{WALL, WALL_HEIGHT, length};
            Solid(made, "Wall", centre + side.middle + offset + Vector3{0, WALL_HEIGHT * 0.5f, 0}, size, t);
        };
        if (open & side.bit) {
            const float offset = (DOOR + segment) * 0.5f;
            wall(side.along * offset, segment);
            wall(side.along * -offset, segment);
        } else {
            wall({}, ROOM);
        }
    }
    return root;
}

Vector3 Cell(int i, int j) { return {ROOM * static_cast<float>(i), 0, ROOM * static_cast<float>(j)}; }

// Room pieces are 5 m: one tile of 20 cells of 0.25 m.
NavMeshSurface* PieceSurface() {
    NavMeshSurface* surface = MakeSurface();
    surface->settings.tileSize = 20;
    return surface;
}

float PathLength(const std::vector<Vector3>& corners) {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
    return total;
}

// A corridor of five rooms along x: an end, three copies of one middle room, an end.
std::vector<GameObject*> MakeCorridor() {
    return {Room(Cell(0, 0), EAST), Room(Cell(1, 0), EAST | WEST), Room(Cell(2, 0), EAST | WEST),
            Room(Cell(3, 0), EAST | WEST), Room(Cell(4, 0), WEST)};
}

class NavMeshBlockTest : public Testing::EngineFixture {};

}  // namespace

TEST_F(NavMeshBlockTest, PathsAcrossPieceBordersMatchAFullBuildOfTheSameGeometry) {
    //   j=2   [ hall, two tiles wide, mesh floor ]
    //   j=1   [A: N E S] - [B: W E] - [C: W S]
    //   j=0   [D: N]       [F: E] - [G: W N]        [H: closed]
    GameObject* hall = GameObject::Create("Hall");
    hall->transform().SetPosition(Cell(0, 2) + Vector3{ROOM * 0.5f, 0, 0});
    auto* hallPiece = hall->AddComponent<NavMeshBlock>();
    hallPiece->width = 2 * ROOM;
    hallPiece->depth = ROOM;
    auto* hallFloor = hall->AddComponent<NavMeshGeometry>();
    hallFloor->vertices = {{-5, 0, -2.5f}, {-5, 0, 2.5f}, {5, 0, 2.5f}, {5, 0, -2.5f}};
    hallFloor->indices = {0, 1, 2, 0, 2, 3};
    Box("HallWall", Cell(0, 2) + Vector3{ROOM * 0.5f, 1, 2.4f}, {10, 2, 0.2f}, &hall->transform());
    // Its south wall has a door onto A's north door.
    Box("HallWall", Cell(0, 2) + Vector3{-1.65f, 1, -2.4f}, {1.7f, 2, 0.2f}, &hall->transform());
    Box("HallWall", Cell(0, 2) + Vector3{4.15f, 1, -2.4f}, {6.7f, 2, 0.2f}, &hall->transform());
    Room(Cell(0, 1), NORTH | EAST | SOUTH, Made::Colliders);
    Room(Cell(1, 1), WEST | EAST, Made::Mesh);
    Room(Cell(2, 1), WEST | SOUTH);
    Room(Cell(0, 0), NORTH);
    Room(Cell(1, 0), EAST, Made::Colliders);
    Room(Cell(2, 0), WEST | NORTH);
    Room(Cell(4, 0), 0);

    struct Case {
        const char* what;
        Vector3 from, to;
        NavMeshPathStatus status;
    };
    const std::vector<Case> cases = {
        {"within one room", Cell(1, 1) + Vector3{-1, 0, -1}, Cell(1, 1) + Vector3{1, 0, 1},
         NavMeshPathStatus::PathComplete},
        {"through one door", Cell(0, 1), Cell(1, 1), NavMeshPathStatus::PathComplete},
        {"round the floor", Cell(0, 0), Cell(1, 0), NavMeshPathStatus::PathComplete},
        {"into the hall across its two tiles", Cell(0, 0), Cell(1, 2) + Vector3{1.5f, 0, 0},
         NavMeshPathStatus::PathComplete},
        {"to the closed room", Cell(0, 0), Cell(4, 0), NavMeshPathStatus::PathPartial},
        {"to nowhere", Cell(0, 0), Cell(3, 3), NavMeshPathStatus::PathInvalid},
    };

    NavMeshSurface* surface = PieceSurface();
    struct Result {
        NavMeshPathStatus status;
        float length;
    };
    auto run = [&] {
        std::vector<Result> results;
        for (const Case& c : cases) {
            NavMeshPath path;
            NavMesh::CalculatePath(c.from, c.to, path);
            results.push_back({path.status, PathLength(path.corners)});
        }
        return results;
    };
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    EXPECT_TRUE(surface->lastBuild().fromPieces);
    EXPECT_EQ(surface->lastBuild().pieces, 8);
    const std::vector<Result> assembled = run();
    surface->buildMode = NavMeshBuildMode::Full;
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    EXPECT_FALSE(surface->lastBuild().fromPieces);
    const std::vector<Result> full = run();

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(assembled[i].status, c.status) << c.what;
        EXPECT_EQ(full[i].status, c.status) << c.what;
        EXPECT_NEAR(assembled[i].length, full[i].length, 0.25f + 0.02f * full[i].length) << c.what;
    }
    // The way round the floor goes through four doors: D, A, B, C, G then F.
    EXPECT_GT(assembled[2].length, 4 * ROOM);
}

TEST_F(NavMeshBlockTest, ObstaclesOutsideThePiecesAreCarvedAndLeaveTheCachedPiecesAlone) {
    MakeCorridor();
    NavMeshSurface* surface = PieceSurface();
    const Vector3 start = Cell(0, 0), end = Cell(4, 0);
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(start, end, path));
    const float open = PathLength(path.corners);
    EXPECT_EQ(surface->lastBuild().carvedTiles, 0);

    // A crate low enough to step onto, were it part of a piece, in the middle of the second room;
    // a turned cabinet in the fourth; a machine filling the door between the second and third.
    GameObject* crate = Box("Crate", Cell(1, 0) + Vector3{0, 0.15f, 0}, {1.0f, 0.3f, 1.0f});
    GameObject* cabinet = Box("Cabinet", Cell(3, 0) + Vector3{0, 0.75f, 0}, {2.0f, 1.5f, 0.4f});
    cabinet->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    EXPECT_TRUE(surface->lastBuild().fromPieces);
    EXPECT_EQ(surface->lastBuild().carvedTiles, 2);
    struct Probe {
        const char* what;
        Vector3 point;
        bool walkable;
    };
    for (const Probe& p : {Probe{"on the crate", Cell(1, 0) + Vector3{0, 0.3f, 0}, false},
                           Probe{"beside the crate, within the agent radius", Cell(1, 0) + Vector3{0.65f, 0, 0}, false},
                           Probe{"beside the crate, past the agent radius", Cell(1, 0) + Vector3{1.0f, 0, 0}, true},
                           // Turned 45 degrees, its length runs from -x +z to +x -z.
                           Probe{"along the cabinet's length", Cell(3, 0) + Vector3{0.6f, 0, -0.6f}, false},
                           Probe{"across the cabinet's depth", Cell(3, 0) + Vector3{0.6f, 0, 0.6f}, true}}) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(p.point, 0.1f, hit), p.walkable) << p.what;
    }
    ASSERT_TRUE(NavMesh::CalculatePath(start, end, path));
    EXPECT_GT(PathLength(path.corners), open + 0.2f) << "round the crate and the cabinet";

    GameObject* machine = Box("Machine", Cell(1, 0) + Vector3{ROOM * 0.5f, 0.75f, 0}, {1.0f, 1.5f, 2.0f});
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    EXPECT_FALSE(NavMesh::CalculatePath(start, end, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);

    // Gone again: the pieces come back from the cache as they were built, door and all.
    Destroy(crate);
    Destroy(cabinet);
    Destroy(machine);
    Step();
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    EXPECT_EQ(surface->lastBuild().kindsBuilt, 0);
    EXPECT_EQ(surface->lastBuild().carvedTiles, 0);
    ASSERT_TRUE(NavMesh::CalculatePath(start, end, path));
    EXPECT_NEAR(PathLength(path.corners), open, 1e-3f);
}

TEST_F(NavMeshBlockTest, ACollectorsGeometryGoesToThePieceItsObjectIsIn) {
    std::vector<GameObject*> rooms = MakeCorridor();
    // Markers in the second room, nested under one of its walls, and loose in the fourth room; a
    // collector adds a low platform at every marker its request accepts.
    std::vector<Transform*> markers;
    for (auto [at, parent] : {std::pair{Cell(1, 0), rooms[1]->transform().GetChild(1)},
                              std::pair<Vector3, Transform*>{Cell(3, 0), nullptr}}) {
        GameObject* marker = GameObject::Create("Marker", parent);
        marker->transform().SetPosition(at + Vector3{0, 0, 0.5f});
        markers.push_back(&marker->transform());
    }
    struct Registered {
        int id;
        ~Registered() { NavMeshSurface::RemoveCollector(id); }
    } collector{NavMeshSurface::AddCollector([&markers](const NavMeshCollectRequest& request, NavMeshSource& source) {
        for (Transform* t : markers) {
            if (request.Accepts(*t, t->gameObject().layer()))
                source.AddBox(t->position() + Vector3{0, 0.15f, 0}, {1.5f, 0.3f, 1.5f});
        }
    })};
    ASSERT_TRUE(PieceSurface()->BuildNavMesh().IsOk());
    NavMeshHit hit;
    // The piece's own platform is walked on (a step within the climb, so the room's floor polygons
    // run over it); the loose one is carved out like any obstacle, the floor round it too.
    EXPECT_TRUE(NavMesh::SamplePosition(Cell(1, 0) + Vector3{0, 0.3f, 0.5f}, 0.4f, hit));
    EXPECT_FALSE(NavMesh::SamplePosition(Cell(3, 0) + Vector3{0, 0.3f, 0.5f}, 0.4f, hit));
    EXPECT_FALSE(NavMesh::SamplePosition(Cell(3, 0) + Vector3{0.9f, 0, 0.5f}, 0.1f, hit));
}

TEST_F(NavMeshBlockTest, EachKindOfPieceIsBuiltOnceAndAgainWhenItsGeometryChanges) {
    std::vector<GameObject*> rooms = MakeCorridor();
    NavMeshSurface* surface = PieceSurface();
    struct Expect {
        int built, reused;
    };
    auto build = [&](const char* what, Expect expect) {
        EXPECT_TRUE(surface->BuildNavMesh().IsOk()) << what;
        EXPECT_TRUE(surface->lastBuild().fromPieces) << what;
        EXPECT_EQ(surface->lastBuild().kindsBuilt, expect.built) << what;
        EXPECT_EQ(surface->lastBuild().kindsReused, expect.reused) << what;
    };
    build("first build: an end, the middle room, the other end", {3, 0});
    EXPECT_EQ(surface->lastBuild().pieces, 5);
    EXPECT_EQ(surface->lastBuild().tiles, 5);
    build("nothing changed", {0, 3});

    // The same pieces elsewhere on the grid, for another surface, are still the same pieces.
    for (GameObject* room : rooms) room->transform().SetPosition(room->transform().position() + Cell(-7, 12));
    NavMeshSurface* other = PieceSurface();
    ASSERT_TRUE(other->BuildNavMesh().IsOk());
    EXPECT_EQ(other->lastBuild().kindsBuilt, 0);
    Destroy(&other->gameObject());
    for (GameObject* room : rooms) room->transform().SetPosition(room->transform().position() - Cell(-7, 12));
    Step();

    // A shelf put up in one middle room changes that room alone; the way past it is blocked.
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Cell(0, 0), Cell(4, 0), path));
    Box("Shelf", Cell(2, 0) + Vector3{0, 1, 0}, {0.2f, 2, ROOM}, &rooms[2]->transform());
    build("one middle room changed", {1, 3});
    EXPECT_FALSE(NavMesh::CalculatePath(Cell(0, 0), Cell(4, 0), path));

    // Other agent settings are other pieces.
    surface->settings.agentRadius = 0.4f;
    build("another agent radius", {4, 0});
}

// A floor's pieces can be built ahead, a few kinds at a time, and the build then only assembles them;
// what is left out of the build is left out of the pieces too.
TEST_F(NavMeshBlockTest, PiecesBuiltAheadLeaveTheBuildOnlyToAssembleThem) {
    NavMeshSurface* surface = PieceSurface();
    EXPECT_EQ(surface->WarmPieces(1), -1) << "no pieces: nothing to build ahead";
    std::vector<GameObject*> rooms = MakeCorridor();
    // A wall across the middle room and a door shut between two rooms, left out: the way stays open.
    Box("Wall", Cell(2, 0) + Vector3{0, 1, 0}, {0.2f, 2, ROOM}, &rooms[2]->transform())->AddComponent<NavMeshIgnore>();
    Box("Door", Cell(0, 0) + Vector3{ROOM * 0.5f, 1, 0}, {0.1f, 2, DOOR})->AddComponent<NavMeshIgnore>();
    EXPECT_EQ(surface->WarmPieces(1), 2) << "three kinds: one built, two left";
    EXPECT_EQ(surface->WarmPieces(5), 0);
    EXPECT_EQ(surface->WarmPieces(5), 0) << "nothing left to build";
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    EXPECT_EQ(surface->lastBuild().kindsBuilt, 0);
    EXPECT_EQ(surface->lastBuild().kindsReused, 3);
    EXPECT_EQ(surface->lastBuild().carvedTiles, 0);
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(Cell(0, 0), Cell(4, 0), path));

    // A full build never uses pieces.
    surface->buildMode = NavMeshBuildMode::Full;
    EXPECT_EQ(surface->WarmPieces(1), -1);
}

// A warm-up collects the pieces once and works through what it kept: a floor's frames before its
// build look at no scene component. Pieces placed after it are the build's, or the next warm-up's.
TEST_F(NavMeshBlockTest, AWarmUpKeepsThePiecesItCollectedUntilTheBuild) {
    NavMeshSurface* surface = PieceSurface();
    MakeCorridor();
    ASSERT_EQ(surface->WarmPieces(1), 2);
    Room(Cell(0, 1), SOUTH);
    EXPECT_EQ(surface->WarmPieces(5), 0) << "the room placed after the warm-up collected is left to the build";
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    EXPECT_EQ(surface->lastBuild().kindsBuilt, 1);

    Room(Cell(0, -1), NORTH);
    EXPECT_EQ(surface->WarmPieces(0), 1) << "after a build the next warm-up collects afresh";
    Room(Cell(-1, 0), EAST | NORTH);
    EXPECT_EQ(surface->WarmPieces(0), 1);
    surface->ForgetWarmPieces();
    EXPECT_EQ(surface->WarmPieces(0), 2) << "forgotten: collected afresh";
}

TEST_F(NavMeshBlockTest, PiecesThatDoNotFitOneGridAreBuiltInFullWithAWarning) {
    struct Case {
        const char* what;
        void (*spoil)(std::vector<GameObject*>& rooms);
        const char* warning;
        int tileSize = 20;
    };
    const Case cases[] = {
        {"a piece off the grid",
         [](std::vector<GameObject*>& rooms) {
             rooms[4]->transform().SetPosition(Cell(4, 0) + Vector3{1, 0, 0});
         },
         "off the"},
        {"a footprint not a whole number of tiles",
         [](std::vector<GameObject*>& rooms) { rooms[1]->GetComponent<NavMeshBlock>()->width = 4; }, "whole number"},
        {"no footprint", [](std::vector<GameObject*>& rooms) { rooms[1]->GetComponent<NavMeshBlock>()->depth = 0; },
         "no footprint"},
        {"two pieces on one tile",
         [](std::vector<GameObject*>& rooms) { rooms[3]->transform().SetPosition(Cell(2, 0)); }, "overlap"},
        {"tiles too large for a piece", [](std::vector<GameObject*>&) {}, "255 cells", 300},
    };
    for (const Case& c : cases) {
        std::vector<GameObject*> rooms = MakeCorridor();
        c.spoil(rooms);
        NavMeshSurface* surface = PieceSurface();
        surface->settings.tileSize = c.tileSize;
        Testing::LogRecorder log;
        EXPECT_TRUE(surface->BuildNavMesh().IsOk()) << c.what;
        EXPECT_FALSE(surface->lastBuild().fromPieces) << c.what;
        EXPECT_EQ(log.Only(Engine::LogLevel::Warning).size(), 1u) << c.what;
        EXPECT_EQ(Logged().Count(c.warning), 1) << c.what;
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath(Cell(0, 0), Cell(1, 0), path)) << c.what;
        ResetEngine();
    }
    // Asked for pieces where there are none.
    Floor({0, 0, 0}, 10, 10);
    NavMeshSurface* surface = PieceSurface();
    surface->buildMode = NavMeshBuildMode::Pieces;
    EXPECT_TRUE(surface->BuildNavMesh().IsOk());
    EXPECT_EQ(Logged().Count("found no enabled NavMeshBlock"), 1);
}

TEST_F(NavMeshBlockTest, AgentsWalkFromPieceToPiece) {
    MakeCorridor();
    ASSERT_TRUE(PieceSurface()->BuildNavMesh().IsOk());
    GameObject* go = GameObject::Create("Agent");
    go->transform().SetPosition(Cell(0, 0));
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->SetSpeed(5);
    ASSERT_TRUE(agent->SetDestination(Cell(4, 0)));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    for (int frame = 0; frame < 10 * 60 && agent->remainingDistance() > 0; ++frame) Step();
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_LT(Vector3::Distance(go->transform().position(), Cell(4, 0)), 0.05f);
}

// A doorway whose sill stands a centimetre or two over the floors it joins, between low benches
// whose tops are just over the climb from the floor (and so just within it from the sill): the sill
// is walked over, built from the pieces or in full.
TEST_F(NavMeshBlockTest, ASillJustOverTheFloorBesideLowBoxesKeepsItsDoorwayOpen) {
    for (float sill : {0.005f, 0.015f, 0.03f}) {
        for (NavMeshBuildMode mode : {NavMeshBuildMode::Pieces, NavMeshBuildMode::Full}) {
            SCOPED_TRACE("sill " + std::to_string(sill) + (mode == NavMeshBuildMode::Full ? " full" : " pieces"));
            const std::vector<GameObject*> rooms = MakeCorridor();
            NavMeshSurface* surface = PieceSurface();
            surface->settings.agentRadius = 0.5f;
            surface->buildMode = mode;
            Transform& first = rooms[0]->transform();
            Box("Sill", Cell(0, 0) + Vector3{ROOM * 0.5f, sill / 2, 0}, {0.7f, sill, DOOR}, &first);
            // Along the walls either side of the door, in both rooms.
            for (float side : {-1.0f, 1.0f}) {
                for (size_t room = 0; room < 2; ++room) {
                    Box("Bench", Cell(0, 0) + Vector3{room ? 2.8f : 2.2f, 0.25f, side * 1.05f}, {0.4f, 0.5f, 0.5f},
                        &rooms[room]->transform());
                }
            }
            ASSERT_TRUE(surface->BuildNavMesh().IsOk());
            EXPECT_EQ(surface->lastBuild().fromPieces, mode == NavMeshBuildMode::Pieces);
            NavMeshPath path;
            EXPECT_TRUE(NavMesh::CalculatePath(Cell(0, 0), Cell(4, 0), path)) << "the doorway is cut";
            ResetEngine();
        }
    }
}

// A search keeps a node for every polygon it reaches and for each side it enters one from at a
// tile's border: a winding floor of rooms, one tile each, is searched from one end to the other in
// full with a pool of that many for each of the mesh's polygons, a small pool for a mesh of a few
// dozen rather than the largest one's thousands of nodes.
TEST_F(NavMeshBlockTest, AWindingFloorIsSearchedEndToEndWithAPoolSizedToItsPolygons) {
    constexpr int COLUMNS = 6, ROWS = 4;
    std::vector<std::pair<int, int>> cells;  // the snake's cells in order
    for (int j = 0; j < ROWS; ++j) {
        for (int k = 0; k < COLUMNS; ++k) cells.emplace_back(j % 2 == 0 ? k : COLUMNS - 1 - k, j);
    }
    auto towards = [](std::pair<int, int> from, std::pair<int, int> to) {
        if (to.first > from.first) return EAST;
        if (to.first < from.first) return WEST;
        return to.second > from.second ? NORTH : SOUTH;
    };
    for (size_t n = 0; n < cells.size(); ++n) {
        int open = 0;
        if (n > 0) open |= towards(cells[n], cells[n - 1]);
        if (n + 1 < cells.size()) open |= towards(cells[n], cells[n + 1]);
        Room(Cell(cells[n].first, cells[n].second), open);
    }
    NavMeshSurface* surface = PieceSurface();
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    ASSERT_TRUE(surface->lastBuild().fromPieces);

    NavMeshPath path;
    NavMesh::CalculatePath(Cell(cells.front().first, cells.front().second),
                           Cell(cells.back().first, cells.back().second), path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(PathLength(path.corners), 0.8f * ROOM * static_cast<float>(cells.size() - 1));

    ASSERT_FALSE(NavMeshRegistry::Meshes().empty());
    const NavMeshData& mesh = *NavMeshRegistry::Meshes().back();
    ASSERT_NE(mesh.query(), nullptr);
    EXPECT_LE(mesh.query()->getNodePool()->getMaxNodes(), DT_MAX_STATES_PER_NODE * mesh.polygonCount() + 1);
}
