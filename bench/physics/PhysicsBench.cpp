// Cost of the physics fixed step in a floor-sized scene, and of ray casts against a room.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace Engine;

constexpr float ROOM = 12.0f;  // half the side of the square room, metres

// Walks its controller round a circle, with the steady downward move of a walking character.
class Walker : public Component {
public:
    explicit Walker(float phase) : _phase(phase) {}

protected:
    void FixedUpdate() override {
        _phase += Time::deltaTime() * 0.5f;
        Vector3 heading{std::cos(_phase), 0.0f, std::sin(_phase)};
        GetComponent<CharacterController>()->Move(heading * (2.0f * Time::deltaTime()) + Vector3{0, -0.196f, 0});
    }

private:
    float _phase;
};

// Moves a kinematic body by code every step, as a navigation agent moves its character.
class Agent : public Component {
public:
    Agent(Vector3 centre, float phase) : _centre(centre), _phase(phase) {}

protected:
    void FixedUpdate() override {
        _phase += Time::deltaTime() * 0.8f;
        transform().SetPosition(_centre + Vector3{std::cos(_phase) * 2.0f, 1.0f, std::sin(_phase) * 2.0f});
    }

private:
    Vector3 _centre;
    float _phase;
};

class Counter : public Component {
public:
    int contacts = 0;
    void OnTriggerEnter(Collider&) override { ++contacts; }
    void OnTriggerStay(Collider&) override { ++contacts; }
};

GameObject* StaticBox(Vector3 position, Vector3 size, int layer = 0) {
    GameObject* go = GameObject::Create("Box");
    go->SetLayer(layer);
    go->transform().SetPosition(position);
    go->AddComponent<BoxCollider>(size);
    return go;
}

// A room with a floor, four walls and `props` boxes on it (layer 8, the camera's layer).
void BuildRoom(Random& random, int props) {
    StaticBox({0, -0.5f, 0}, {ROOM * 2, 1, ROOM * 2}, 8);
    StaticBox({ROOM + 0.25f, 1.5f, 0}, {0.5f, 3, ROOM * 2}, 8);
    StaticBox({-ROOM - 0.25f, 1.5f, 0}, {0.5f, 3, ROOM * 2}, 8);
    StaticBox({0, 1.5f, ROOM + 0.25f}, {ROOM * 2, 3, 0.5f}, 8);
    StaticBox({0, 1.5f, -ROOM - 0.25f}, {ROOM * 2, 3, 0.5f}, 8);
    for (int i = 0; i < props; ++i) {
        Vector3 size{random.Range(0.3f, 1.5f), random.Range(0.3f, 2.0f), random.Range(0.3f, 1.5f)};
        StaticBox({random.Range(-ROOM + 1, ROOM - 1), size.y * 0.5f, random.Range(-ROOM + 1, ROOM - 1)}, size, 8);
    }
}

void BuildFloorScene(Random& random, int props, int controllers, int agents, int triggers) {
    BuildRoom(random, props);
    for (int i = 0; i < controllers; ++i) {
        GameObject* go = GameObject::Create("Player");
        go->SetTag("Player");
        go->transform().SetPosition({static_cast<float>(i * 3 - 3), 1.1f, 0});
        go->AddComponent<CharacterController>();
        go->AddComponent<Walker>(static_cast<float>(i));
    }
    for (int i = 0; i < agents; ++i) {
        GameObject* go = GameObject::Create("Agent");
        go->SetLayer(6);
        Vector3 centre{random.Range(-ROOM + 3, ROOM - 3), 0, random.Range(-ROOM + 3, ROOM - 3)};
        go->transform().SetPosition(centre + Vector3{0, 1, 0});
        go->AddComponent<CapsuleCollider>(0.4f, 1.8f);
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<Agent>(centre, random.Range(0.0f, 6.28f));
        // Each agent's reach, as an attack volume.
        auto* reach = go->AddComponent<CapsuleCollider>(0.6f, 1.8f);
        reach->SetIsTrigger(true);
        go->AddComponent<Counter>();
    }
    for (int i = 0; i < triggers - agents; ++i) {
        GameObject* go = StaticBox({random.Range(-ROOM + 1, ROOM - 1), 0.75f, random.Range(-ROOM + 1, ROOM - 1)},
                                   {1.5f, 1.5f, 1.5f});
        go->GetComponent<BoxCollider>()->SetIsTrigger(true);
        go->AddComponent<Counter>();
    }
}

// One fixed step of a floor in play: 3 walking characters, 20 agents moved by code (each with
// a kinematic body and a trigger of its own reach) and 50 triggers in all, in a room of walls
// and `range(0)` props (static colliders are read from their transforms at every step too).
void BM_FixedStepOfAFloor(benchmark::State& state) {
    World& world = World::Current();
    world.Reset();
    Random random(7);
    BuildFloorScene(random, static_cast<int>(state.range(0)), 3, 20, 50);
    world.RunFrame(0.0);
    for (int i = 0; i < 50; ++i) world.RunFrame(Time::fixedDeltaTime());  // contacts under way
    for (auto _ : state) world.RunFrame(Time::fixedDeltaTime());
    int contacts = 0;
    for (Counter* c : world.FindObjectsOfType<Counter>()) contacts += c->contacts;
    state.counters["contacts/step"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
    world.Reset();
}
BENCHMARK(BM_FixedStepOfAFloor)->Arg(30)->Arg(500)->Unit(benchmark::kMicrosecond);

// 1,000 rays of up to 20 m from random points of the room in random directions, skipping
// layer 6 as sight rays do, against the same scene at rest.
void BM_ThousandRaycastsInARoom(benchmark::State& state) {
    World& world = World::Current();
    world.Reset();
    Random random(11);
    BuildFloorScene(random, 30, 3, 20, 50);
    world.RunFrame(Time::fixedDeltaTime());
    struct Ray {
        Vector3 origin;
        Vector3 direction;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        Vector3 origin{random.Range(-ROOM, ROOM), random.Range(0.2f, 2.5f), random.Range(-ROOM, ROOM)};
        Vector3 direction{random.Range(-1.0f, 1.0f), random.Range(-0.3f, 0.3f), random.Range(-1.0f, 1.0f)};
        rays.push_back({origin, direction});
    }
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : rays) {
            RaycastHit hit;
            hits += Physics::Raycast(ray.origin, ray.direction, 20.0f, ~(1 << 6), hit) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
    state.counters["hit share"] = static_cast<double>(hits) / (state.iterations() * rays.size());
    world.Reset();
}
BENCHMARK(BM_ThousandRaycastsInARoom)->Unit(benchmark::kMicrosecond);

}  // namespace
