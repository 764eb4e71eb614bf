// Small scenes of floor slabs and walls for the navigation tests.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/Navigation.h"
#include "tests/support/EngineFixture.h"

namespace NavTest {

using namespace Engine;

// Floors are slabs whose top is at y = 0 unless raised.
inline GameObject* Box(const std::string& name, Vector3 center, Vector3 size, Transform* parent = nullptr,
                       bool walkable = true) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(center);
    auto* box = go->AddComponent<NavMeshObstacleBox>();
    box->size = size;
    box->walkable = walkable;
    return go;
}

inline GameObject* Floor(Vector3 topCenter, float width, float depth, Transform* parent = nullptr) {
    return Box("Floor", topCenter + Vector3{0, -0.25f, 0}, {width, 0.5f, depth}, parent);
}

// A 20 x 20 m floor around the origin with a wall along z = 0 from the floor's -x edge to x = 5:
// the way from z < 0 to z > 0 is round the wall's end.
struct WallScene {
    GameObject* floor;
    GameObject* wall;
};

inline WallScene MakeWallScene(Transform* parent = nullptr) {
    WallScene scene;
    scene.floor = Floor({0, 0, 0}, 20, 20, parent);
    scene.wall = Box("Wall", {-2.5f, 1.0f, 0}, {15, 2, 0.5f}, parent);
    return scene;
}

inline NavMeshSurface* MakeSurface(const std::string& name = "Surface",
                                   NavMeshCollectObjects collect = NavMeshCollectObjects::All) {
    GameObject* go = GameObject::Create(name);
    auto* surface = go->AddComponent<NavMeshSurface>();
    surface->collectObjects = collect;
    surface->settings.agentRadius = 0.3f;
    return surface;
}

}  // namespace NavTest
