// One frame of a started floor (one runner tick and one fixed step, with the physics, navigation and
// animator steps that follow) with 9 altered characters of mixed kinds hunting 3 player characters
// that keep walking to and fro in front of them, sight rays included; and the same floor without them, so that
// the difference is what the altered characters cost. Aim: under 150 µs for the altered characters.
//
// Counters: agents moving, sight rays cast and heap allocations, per frame. The players are made from
// their real templates (traits, animation driver and look, camera rig), walked by the stick.
//
// Allocations are counted by bench/support/CountingNew.cpp, linked into the whole executable.
#include <benchmark/benchmark.h>

#include "../support/CountingNew.h"
#include "../support/ToAndFro.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/templates/altered/Altereds.h"
#include "content/templates/characters/Characters.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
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

// Ticks between turns of the stick: the players walk a couple of metres each way.
constexpr int TURN_TICKS = 60;
constexpr Types::CharacterName PLAYERS[] = {Types::CharacterName::Rollie, Types::CharacterName::Suk,
                                            Types::CharacterName::Eg};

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

// Hunters and prey: 9 altered characters of nine kinds at walk points, 3 players in front of three of
// them.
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
        Engine::Templates::Instantiate(Content::CharacterTemplateName(PLAYERS[i / 3]), at + Vector3(0, 0.1f, 2),
                                       Engine::Quaternion::Identity());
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
    const double step = Engine::Time::fixedDeltaTime();
    Bench::ToAndFro stick(TURN_TICKS);
    for (int i = 0; i < 100; ++i) stick.Frame(step);  // under way: chasing, paths planned

    size_t looks = 0;
    Core::EventEmitter::OnEyesUpdate.Add(
        Engine::ListenerId::Of(&looks, nullptr),
        [&looks](int, const Core::EventEmitter::TargetsMap&, Types::AlteredName) { ++looks; });
    const size_t players = Registries::LiveCharactersRegistry::Current()->MainList.size();
    const int agents = MovingAgents();
    const size_t allocationsBefore = Bench::Allocations();
    for (auto _ : state) stick.Frame(step);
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
