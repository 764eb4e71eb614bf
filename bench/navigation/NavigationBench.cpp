// Agents walking a floor's navigation. The floor: about 40 room pieces of 5 m, grown four rooms deep
// from the entrance, of a dozen kinds (a kind per set of open sides), each a triangle mesh (a tiled
// floor, walls with doors, furniture), with obstacles where a floor's objects stand. How long a real
// floor's navigation takes to build, inside the start of the floor, is bench/game/FloorStartBench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"

namespace {

using namespace Engine;

constexpr float ROOM = 5.0f;
constexpr float WALL = 0.2f;
constexpr float WALL_HEIGHT = 2.6f;
constexpr float DOOR = 1.6f;
constexpr int GRID = 11;  // rooms a side: the room cells of the 21 x 21 map
constexpr int ROOMS = 40;
constexpr int DEPTH = 4;
// Open sides, one bit each: +x, -x, +z, -z.
constexpr int SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Triangles of one mesh object, in its object's space.
struct MeshBuilder {
    std::vector<Vector3> vertices;
    std::vector<int> indices;

    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // A box from its minimum to its maximum corner, faces clockwise seen from outside.
    void Box(Vector3 lo, Vector3 hi) {
        auto p = [&](int i) { return Vector3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
        Quad(p(2), p(6), p(7), p(3));
        Quad(p(0), p(1), p(5), p(4));
        Quad(p(1), p(3), p(7), p(5));
        Quad(p(0), p(4), p(6), p(2));
        Quad(p(4), p(5), p(7), p(6));
        Quad(p(0), p(2), p(3), p(1));
    }
    void AddTo(Transform& parent, const std::string& name) {
        GameObject* go = GameObject::Create(name, &parent);
        auto* geometry = go->AddComponent<NavMeshGeometry>();
        geometry->vertices = std::move(vertices);
        geometry->indices = std::move(indices);
    }
};

// One room piece with the given open sides: a floor tiled in 0.5 m quads, walls with a door on
// each open side, furniture along the closed ones. Pieces of one theme and one set of open sides
// are copies of one template, named alike.
void Room(const std::string& theme, int open, Vector3 centre, Transform& floor) {
    GameObject* root = GameObject::Create(theme + std::to_string(open), &floor);
    root->transform().SetLocalPosition(centre);
    auto* piece = root->AddComponent<NavMeshBlock>();
    piece->width = ROOM;
    piece->depth = ROOM;
    const float h = ROOM * 0.5f;

    MeshBuilder tiles;
    constexpr int TILES = 10;
    const float step = ROOM / TILES;
    for (int i = 0; i < TILES; ++i) {
        for (int j = 0; j < TILES; ++j) {
            const float x = -h + static_cast<float>(i) * step, z = -h + static_cast<float>(j) * step;
            tiles.Quad({x, 0, z}, {x, 0, z + step}, {x + step, 0, z + step}, {x + step, 0, z});
        }
    }
    tiles.AddTo(root->transform(), "Floor");

    MeshBuilder walls, furniture;
    const float segment = (ROOM - DOOR) * 0.5f;
    for (int s = 0; s < 4; ++s) {
        const bool alongZ = SIDES[s][0] != 0;
        const float edge = (SIDES[s][0] + SIDES[s][1]) * (h - WALL * 0.5f);
        auto wall = [&](float from, float to) {
            if (alongZ) {
                walls.Box({edge - WALL * 0.5f, 0, from}, {edge + WALL * 0.5f, WALL_HEIGHT, to});
            } else {
                walls.Box({from, 0, edge - WALL * 0.5f}, {to, WALL_HEIGHT, edge + WALL * 0.5f});
            }
        };
        if (open & (1 << s)) {
            wall(-h, -h + segment);
            wall(h - segment, h);
        } else {
            wall(-h, h);
            // A cabinet against the closed wall, and a low bench whose top is walked over.
            const float in = edge - (SIDES[s][0] + SIDES[s][1]) * 0.5f;
            if (alongZ) {
                furniture.Box({in - 0.25f, 0, -1.6f}, {in + 0.25f, 1.8f, -0.4f});
                furniture.Box({in - 0.2f, 0, 0.6f}, {in + 0.2f, 0.35f, 1.6f});
            } else {
                furniture.Box({-1.6f, 0, in - 0.25f}, {-0.4f, 1.8f, in + 0.25f});
                furniture.Box({0.6f, 0, in - 0.2f}, {1.6f, 0.35f, in + 0.2f});
            }
        }
    }
    walls.AddTo(root->transform(), "Walls");
    // A table in the middle of rooms with few doors.
    if (std::popcount(static_cast<unsigned>(open)) <= 2) furniture.Box({-0.6f, 0.7f, -0.4f}, {0.6f, 0.8f, 0.4f});
    if (!furniture.vertices.empty()) furniture.AddTo(root->transform(), "Furniture");
}

void Obstacle(Transform& floor, Vector3 at, Vector3 size, float yaw) {
    GameObject* go = GameObject::Create("Spawned", &floor);
    go->transform().SetLocalPosition(at + Vector3{0, size.y * 0.5f, 0});
    go->transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
    go->AddComponent<NavMeshObstacleBox>()->size = size;
}

// A floor grown from the entrance at the grid's centre, layer by layer, each room opening onto
// some of the free cells next to it; `seed` picks the layout. The surface collects the floor alone.
NavMeshSurface* MakeFloor(const std::string& theme, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> open(GRID * GRID, -1);
    const int centre = GRID / 2;
    open[centre * GRID + centre] = 0;
    std::vector<std::pair<int, int>> frontier{{centre, centre}};
    int rooms = 1;
    for (int layer = 0; layer < DEPTH && rooms < ROOMS; ++layer) {
        std::vector<std::pair<int, int>> next;
        for (auto [x, z] : frontier) {
            for (int s = 0; s < 4 && rooms < ROOMS; ++s) {
                const int nx = x + SIDES[s][0], nz = z + SIDES[s][1];
                if (nx < 0 || nz < 0 || nx >= GRID || nz >= GRID || open[nz * GRID + nx] >= 0) continue;
                if (layer > 0 && random() % 8 == 0) continue;
                open[z * GRID + x] |= 1 << s;
                open[nz * GRID + nx] = 1 << (s ^ 1);
                next.emplace_back(nx, nz);
                ++rooms;
            }
        }
        frontier = std::move(next);
    }

    GameObject* floor = GameObject::Create("Floor");
    auto* surface = floor->AddComponent<NavMeshSurface>();
    surface->collectObjects = NavMeshCollectObjects::Children;
    surface->settings.agentRadius = 0.3f;
    surface->settings.agentHeight = 1.8f;
    surface->settings.tileSize = 20;
    std::vector<Vector3> centres;
    for (int z = 0; z < GRID; ++z) {
        for (int x = 0; x < GRID; ++x) {
            const int o = open[z * GRID + x];
            if (o < 0) continue;
            // Map cells 2.5 m apart, rooms on every other one.
            const Vector3 c{ROOM * static_cast<float>(x - centre), 0, ROOM * static_cast<float>(z - centre)};
            Room(x == centre && z == centre ? "Entrance" : theme, o, c, floor->transform());
            if (x != centre || z != centre) centres.push_back(c);
        }
    }
    // Six machines, eight item boxes, two TVs, the light switch on a wall.
    std::uniform_int_distribution<size_t> pick(0, centres.size() - 1);
    std::uniform_real_distribution<float> yaw(0, 360);
    for (int i = 0; i < 6; ++i)
        Obstacle(floor->transform(), centres[pick(random)] + Vector3{1.2f, 0, 1.2f}, {1.0f, 1.5f, 0.8f},
                 90.0f * static_cast<float>(i % 4));
    for (int i = 0; i < 8; ++i)
        Obstacle(floor->transform(), centres[pick(random)] + Vector3{-1.0f, 0, 0.9f}, {0.6f, 0.6f, 0.6f}, yaw(random));
    for (int i = 0; i < 2; ++i)
        Obstacle(floor->transform(), centres[pick(random)] + Vector3{0.9f, 0, -1.3f}, {1.0f, 0.8f, 0.5f}, 0);
    Obstacle(floor->transform(), centres[pick(random)] + Vector3{2.2f, 1.1f, 0.5f}, {0.1f, 0.3f, 0.2f}, 0);
    return surface;
}

// One frame in which 20 agents walk the floor between far rooms.
void BM_TwentyAgentsOneFrame(benchmark::State& state) {
    World::Current().Reset();
    NavMeshSurface* surface = MakeFloor("Library", 11);
    if (!surface->BuildNavMesh().IsOk()) {
        state.SkipWithError("build failed");
        return;
    }
    // Room centres, taken from the pieces the floor holds.
    std::vector<Vector3> rooms;
    for (NavMeshBlock* piece : surface->gameObject().GetComponentsInChildren<NavMeshBlock>())
        rooms.push_back(piece->transform().position());
    std::vector<NavMeshAgent*> agents;
    std::vector<size_t> targets;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Agent");
        go->transform().SetPosition(rooms[static_cast<size_t>(i) % rooms.size()]);
        agents.push_back(go->AddComponent<NavMeshAgent>());
        targets.push_back(rooms.size() - 1 - static_cast<size_t>(i) % rooms.size());
        agents.back()->SetDestination(rooms[targets.back()]);
    }
    World& world = World::Current();
    for (auto _ : state) {
        world.RunFrame(1.0 / 60.0);
        for (size_t i = 0; i < agents.size(); ++i) {
            if (agents[i]->remainingDistance() < 1.0f) {
                targets[i] = (targets[i] + 7) % rooms.size();
                agents[i]->SetDestination(rooms[targets[i]]);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 20);
    world.Reset();
}
BENCHMARK(BM_TwentyAgentsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
