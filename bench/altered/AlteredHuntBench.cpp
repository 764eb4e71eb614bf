// One frame of a started floor (one runner tick and one fixed step, with the physics, navigation and
// animator steps that follow) with 9 altered characters of mixed kinds hunting 3 player characters
// that keep moving in front of them, sight rays included; and the same floor without them, so that
// the difference is what the altered characters cost. Aim: under 150 µs for the altered characters.
//
// Counters: agents moving, sight rays cast and heap allocations, per frame. The players are stand-ins
// (a capsule with the character's state access and registration) until their templates exist.
//
// Allocations are counted by bench/support/CountingNew.cpp, linked into the whole executable.
#include <benchmark/benchmark.h>

#include "../support/CountingNew.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <unistd.h>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/templates/altered/Altereds.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/characters/Traits/RegisterBehavior.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/PersistenceController.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/core/Registries/WalkPointRegistry.h"
#include "game/core/UI/SafeAreaContainer.h"
#include "game/vector/SVGRenderer/SVGElement.h"
#include "game/world/Level/LevelController.h"


namespace {

using Engine::GameObject;
using Engine::Vector3;

// Walks a small circle round where it was put, so that its hunters keep re-aiming.
class Circler : public Engine::Component {
public:
    Vector3 Center;
    float Angle = 0;

protected:
    void FixedUpdate() override {
        Angle += Engine::Time::fixedDeltaTime() * 0.8f;
        transform().SetPosition(Center + Vector3(std::cos(Angle), 0, std::sin(Angle)) * 0.8f);
    }
};

struct Floor {
    std::filesystem::path dir;
    bool ok = false;
};

// The game's Floor scene, run until its floor stands; false when it never did.
Floor StartFloor() {
    Floor floor;
    Engine::World::Current().Reset();
    Engine::Audio::SetHeadless(true);
    Engine::Input::SetScreenSize(1080, 1920);
    floor.dir = std::filesystem::temp_directory_path() / ("halvane-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(floor.dir);
    Content::RegisterAll();
    UI::SafeAreaContainer::RegisterElementTypes();
    PlimbeStudios::SVGRenderer::SVGElement::RegisterElementType();
    if (!Core::PersistenceController::Open(floor.dir / "profile.db").IsOk()) return floor;
    if (!Engine::SceneManager::LoadSceneImmediate(Content::FLOOR_SCENE)) return floor;
    for (int i = 0; i < 600; ++i) {
        Engine::World::Current().RunFrame(Engine::Time::fixedDeltaTime());
        Level::LevelController* level = Level::LevelController::Current();
        if (level && level->IsInit()) {
            floor.ok = true;
            break;
        }
    }
    return floor;
}

void EndFloor(const Floor& floor) {
    Engine::World::Current().Reset();
    static_cast<void>(Core::PersistenceController::Close());
    std::error_code ignored;
    std::filesystem::remove_all(floor.dir, ignored);
}

// Hunters and prey: 9 altered characters of nine kinds at walk points, 3 players circling in front
// of three of them.
void Populate() {
    // The floor placed its own: they go, so that exactly nine hunt.
    for (const auto& ref : Registries::AlteredRegistry::Current()->MainList) {
        if (ref.IsAlive()) Engine::Destroy(ref.Get());
    }
    const auto& points = Registries::WalkPointRegistry::Current()->MainList;
    const std::vector<Types::AlteredName> kinds = Content::AlteredKinds();
    for (int i = 0; i < 9 && !points.empty(); ++i) {
        const Vector3 at = points[static_cast<size_t>(i) % points.size()]->transform().position();
        GameObject* altered = Engine::Templates::Instantiate(Content::AlteredTemplate(kinds[static_cast<size_t>(i)]));
        altered->SetActive(false);
        altered->transform().SetPosition(at);
        altered->SetActive(true);
        if (i % 3 != 0) continue;
        GameObject* player = GameObject::Create("Player", nullptr, false);
        player->SetTag("Player");
        player->AddComponent<Engine::CapsuleCollider>(0.3f, 1.3f, Engine::CapsuleCollider::Axis::Y,
                                                      Vector3(0, 0.65f, 0));
        player->AddComponent<Traits::SpStateBehavior>();
        player->AddComponent<Traits::RegisterBehavior>();
        player->AddComponent<Circler>()->Center = at + Vector3(0, 0, 2);
        player->SetActive(true);
    }
}

int MovingAgents() {
    int agents = 0;
    for (const auto& ref : Registries::AlteredRegistry::Current()->MainList) {
        const auto* agent = ref.IsAlive() ? ref->GetComponent<Engine::NavMeshAgent>() : nullptr;
        agents += agent && agent->enabled() && agent->isOnNavMesh();
    }
    return agents;
}

void Run(benchmark::State& state, bool altereds) {
    const Floor floor = StartFloor();
    if (!floor.ok) {
        state.SkipWithError("the floor never started");
        EndFloor(floor);
        return;
    }
    if (altereds) {
        Populate();
    } else {
        for (const auto& ref : Registries::AlteredRegistry::Current()->MainList) {
            if (ref.IsAlive()) Engine::Destroy(ref.Get());
        }
    }
    Engine::World& world = Engine::World::Current();
    const double step = Engine::Time::fixedDeltaTime();
    for (int i = 0; i < 100; ++i) world.RunFrame(step);  // under way: chasing, paths planned

    size_t looks = 0;
    Core::EventEmitter::OnEyesUpdate.Add(Engine::ListenerId::Of(&looks, nullptr),
                                         [&looks](int, const Core::EventEmitter::TargetsMap&, Types::AlteredName) {
                                             ++looks;
                                         });
    const size_t players = Registries::LiveCharactersRegistry::Current()->MainList.size();
    const int agents = MovingAgents();
    const size_t allocationsBefore = Bench::Allocations();
    for (auto _ : state) world.RunFrame(step);
    const double frames = static_cast<double>(state.iterations());
    state.counters["agents"] = agents;
    state.counters["rays/frame"] = static_cast<double>(looks * players) / frames;
    state.counters["allocs/frame"] = static_cast<double>(Bench::Allocations() - allocationsBefore) / frames;
    Core::EventEmitter::OnEyesUpdate.Remove(Engine::ListenerId::Of(&looks, nullptr));
    EndFloor(floor);
}

void BM_StartedFloorFrameWithNineAlteredsHuntingThreePlayers(benchmark::State& state) { Run(state, true); }
void BM_StartedFloorFrameWithoutAltereds(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_StartedFloorFrameWithNineAlteredsHuntingThreePlayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartedFloorFrameWithoutAltereds)->Unit(benchmark::kMicrosecond);

}  // namespace
