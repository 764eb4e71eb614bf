// Cost of building a floor's navigation mesh and of moving its agents.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"

namespace {

using namespace Engine;

// Lays out a square grid of walled rooms, then times the navigation mesh build and the frames in
// which agents walk over that mesh. Both benchmarks use one scene builder, which fills the current
// world and returns a surface whose mesh is not yet built. The build is thus the timed work in the
// first and untimed preparation in the second.
constexpr int ROOMS = 21;
constexpr float ROOM = 10.0f;
constexpr float WALL_HEIGHT = 3.0f;
constexpr float WALL_THICKNESS = 0.2f;
constexpr float DOOR = 2.0f;

void Box(Vector3 center, Vector3 size) {
    GameObject* go = GameObject::Create("Box");
    go->transform().SetPosition(center);
    go->AddComponent<NavMeshObstacleBox>()->size = size;
}

// A wall along one side of a room with a door in its middle: two boxes.
void WallWithDoor(Vector3 middle, bool alongX) {
    // With a 10 m side and a 2 m door, each piece is 4 m long and centred 3 m from the middle, so
    // it covers 1 m to 5 m and leaves the door clear.
    float piece = (ROOM - DOOR) * 0.5f;
    float offset = (DOOR + piece) * 0.5f;
    for (float sign : {-1.0f, 1.0f}) {
        Vector3 center = middle + (alongX ? Vector3{sign * offset, 0, 0} : Vector3{0, 0, sign * offset});
        Vector3 size =
            alongX ? Vector3{piece, WALL_HEIGHT, WALL_THICKNESS} : Vector3{WALL_THICKNESS, WALL_HEIGHT, piece};
        Box(center + Vector3{0, WALL_HEIGHT * 0.5f, 0}, size);
    }
}

// 21 x 21 rooms of 10 m, each with its own floor slab and a door in every wall: 2,207 boxes.
NavMeshSurface* BuildFloorScene() {
    World::Current().Reset();
    for (int x = 0; x < ROOMS; ++x) {
        for (int z = 0; z < ROOMS; ++z) {
            Vector3 corner{static_cast<float>(x) * ROOM, 0, static_cast<float>(z) * ROOM};
            Box(corner + Vector3{ROOM * 0.5f, -0.1f, ROOM * 0.5f}, {ROOM, 0.2f, ROOM});
            // A room builds two of its sides; the next rooms along x and z supply the others, so
            // no shared wall is doubled.
            WallWithDoor(corner + Vector3{ROOM * 0.5f, 0, 0}, true);   // south side
            WallWithDoor(corner + Vector3{0, 0, ROOM * 0.5f}, false);  // west side
        }
    }
    float extent = ROOMS * ROOM;
    // The last row and column have no such neighbour, so two solid 210 m walls close the far
    // sides.
    Box({extent * 0.5f, WALL_HEIGHT * 0.5f, extent}, {extent, WALL_HEIGHT, WALL_THICKNESS});
    Box({extent, WALL_HEIGHT * 0.5f, extent * 0.5f}, {WALL_THICKNESS, WALL_HEIGHT, extent});
    return GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
}

void BM_BuildFloorNavMesh(benchmark::State& state) {
    NavMeshSurface* surface = BuildFloorScene();
    for (auto _ : state) {
        if (!surface->BuildNavMesh()) state.SkipWithError("build failed");
    }
    state.counters["polygons"] = static_cast<double>(surface->polygonCount());
    World::Current().Reset();
}
BENCHMARK(BM_BuildFloorNavMesh)->Unit(benchmark::kMillisecond);

// One frame in which 20 agents walk across the floor toward far rooms.
void BM_TwentyAgentsOneFrame(benchmark::State& state) {
    NavMeshSurface* surface = BuildFloorScene();
    if (!surface->BuildNavMesh()) {
        state.SkipWithError("build failed");
        return;
    }
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> targets;
    for (int i = 0; i < 20; ++i) {
        // Agent 7 gets a = 5 and b = 3: it starts at x 55, z 35 and heads for the mirrored room at
        // x 155, z 175.
        float a = static_cast<float>(i % 5) * 2 + 1, b = static_cast<float>(i / 5) * 2 + 1;
        GameObject* go = GameObject::Create("Agent");
        go->transform().SetPosition({a * ROOM + 5, 0, b * ROOM + 5});
        agents.push_back(go->AddComponent<NavMeshAgent>());
        targets.push_back({(20 - a) * ROOM + 5, 0, (20 - b) * ROOM + 5});
        agents.back()->SetDestination(targets.back());
    }
    World& world = World::Current();
    for (auto _ : state) {
        world.RunFrame(1.0 / 60.0);
        for (size_t i = 0; i < agents.size(); ++i) {
            if (agents[i]->remainingDistance() < 1.0f) {
                // An arrived agent trades targets with the one seven places on, so it keeps
                // walking in later frames. The partner's own destination is not reset here.
                std::swap(targets[i], targets[(i + 7) % targets.size()]);
                agents[i]->SetDestination(targets[i]);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 20);
    world.Reset();
}
BENCHMARK(BM_TwentyAgentsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
