// The start of a floor as a ride makes it: from the floor controller's Init to the floor ready, a
// theme's four-layer floor of its real room pieces laid by its generator, the elevator on the
// entrance, the light switch, machines, item boxes, discs and TVs spawned at their points, the
// navigation assembled from the pieces (the objects carved out), the altered characters placed (none
// are authored yet) and the floor marked ready, one job a frame. Aim: under 5 ms of CPU in all,
// summed over every thread, and no frame over 2 ms.
//
// Each case pins itself, and so the navigation's workers, to the core it runs on: the CPU time shown
// is the whole process's for one floor start, worst_ms the slowest frame of any start and
// typical_worst_ms that of a typical one. A theme's
// first floor builds its kinds of piece (a few a frame while the objects are spawned); its later
// floors find them built. A full build of one floor's navigation is timed beside them for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "content/templates/FloorObjects.h"
#include "content/templates/rooms/Rooms.h"
#include "engine/audio/Audio.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/BarrelPointRegistry.h"
#include "game/core/Registries/DiscPointRegistry.h"
#include "game/core/Registries/ItemBoxPointRegistry.h"
#include "game/core/Registries/MachinePointsRegistry.h"
#include "game/core/Registries/SpawnPointsRegistry.h"
#include "game/core/Registries/SpawnableRegistry.h"
#include "game/core/Registries/TVPointRegistry.h"
#include "game/core/Registries/WalkPointRegistry.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/LevelController.h"
#include "game/world/Level/SpGeneratorState.h"
#include "game/world/Level/SpLevelState.h"
#include "game/world/Level/SpSpawner.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

using Engine::GameObject;
using Clock = std::chrono::steady_clock;

constexpr double FRAME = 1.0 / 60.0;
// A floor that has not started within this many frames is broken.
constexpr int MAX_FRAMES = 60;

// Runs the calling thread on the one core it is on now, and back on its old set when done.
class OneCore {
public:
    OneCore() {
#if defined(__linux__)
        _pinned = sched_getaffinity(0, sizeof(_old), &_old) == 0;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(std::max(0, sched_getcpu()), &one);
        _pinned = _pinned && sched_setaffinity(0, sizeof(one), &one) == 0;
#endif
    }
    ~OneCore() {
#if defined(__linux__)
        if (_pinned) sched_setaffinity(0, sizeof(_old), &_old);
#endif
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
#if defined(__linux__)
    cpu_set_t _old;
    bool _pinned = false;
#endif
};

// Keeps the floors' log lines (the warnings of a floor without altered kinds or a player character)
// off the bench's output, and the first error, which fails the case.
struct QuietLog {
    std::string error;
    Engine::Subscription subscription = Engine::Log::Subscribe([this](Engine::LogLevel level, std::string_view line) {
        if (level == Engine::LogLevel::Error && error.empty()) error = line;
    });
    QuietLog() { Engine::Log::SetEcho(false); }
    ~QuietLog() { Engine::Log::SetEcho(true); }
};

// The floor part of a ride for one theme: its generator alone, so every floor is of that theme.
struct Floor {
    Level::LevelController* controller = nullptr;
    Engine::NavMeshSurface* navigation = nullptr;
};

Floor MakeFloor(Types::Rooms theme) {
    Engine::World::Current().Reset();
    Engine::Audio::SetHeadless(true);
    Content::RegisterRoomTemplates();
    Content::RegisterFloorObjectTemplates();
    auto* game = GameObject::Create("GameState")->AddComponent<Core::GameState>();
    game->Reset();

    GameObject* ride = GameObject::Create("Ride");
    ride->AddComponent<Registries::MachinePointsRegistry>();
    ride->AddComponent<Registries::ItemBoxPointRegistry>();
    ride->AddComponent<Registries::DiscPointRegistry>();
    ride->AddComponent<Registries::TVPointRegistry>();
    ride->AddComponent<Registries::BarrelPointRegistry>();
    ride->AddComponent<Registries::SpawnPointsRegistry>();
    ride->AddComponent<Registries::WalkPointRegistry>();
    ride->AddComponent<Registries::SpawnableRegistry>();
    ride->AddComponent<Common::Jobs>();
    auto* runner = ride->AddComponent<Common::SpRunner>();
    Engine::Templates::Instantiate(Content::ELEVATOR_TEMPLATE);

    Floor floor;
    floor.navigation = GameObject::Create("Navigation")->AddComponent<Engine::NavMeshSurface>();
    Content::SetUpRoomNavigation(*floor.navigation);
    GameObject* generatorObject = GameObject::Create(std::string(Engine::ToString(theme)) + "Generator");
    auto* generator = generatorObject->AddComponent<Level::Generator>();
    generator->State = generatorObject->AddComponent<Level::SpGeneratorState>();
    Content::SetUpRoomGenerator(*generator, theme);
    GameObject* switchPoint = GameObject::Create("SwitchPoint");
    switchPoint->transform().SetPosition({1.4f, 0, -1.98f});

    GameObject* go = GameObject::Create("Floor", nullptr, false);
    auto* controller = go->AddComponent<Level::LevelController>();
    controller->State = go->AddComponent<Level::SpLevelState>();
    controller->Spawner = go->AddComponent<Level::SpSpawner>();
    controller->MachinesCount = 5;
    controller->ItemBoxesCount = 6;
    controller->DiscsCount = 3;
    controller->TVCount = 2;
    controller->TVStartFloor = 1;
    controller->Rooms = {theme};
    controller->Generators = {generator};
    controller->MachineTemplate = Content::MACHINE_TEMPLATE;
    controller->ItemBoxTemplate = Content::ITEM_BOX_TEMPLATE;
    controller->DiscTemplate = Content::DISC_TEMPLATE;
    controller->TVTemplate = Content::TV_TEMPLATE;
    controller->SwitchTemplate = Content::SWITCH_TEMPLATE;
    controller->BarrelTemplate = Content::BARREL_TEMPLATE;
    controller->SwitchPoint = switchPoint;
    controller->NavMeshList = {floor.navigation};
    go->SetActive(true);
    runner->Behaviors.emplace_back(controller);
    floor.controller = controller;
    return floor;
}

// Starts floors of `theme` one per iteration, each from Init to ready, timing every frame; with
// `firstOfTheme` the pieces' navigation is forgotten before each, as for the theme's first floor.
void RunFloorStarts(benchmark::State& state, bool firstOfTheme) {
    const auto theme = Engine::EnumNames<Types::Rooms>::Values()[static_cast<size_t>(state.range(0))];
    state.SetLabel(std::string(Engine::ToString(theme)));
    QuietLog log;
    Floor floor = MakeFloor(theme);
    Engine::World& world = Engine::World::Current();
    OneCore pinned;
    double worst = 0;
    std::vector<double> worstOfEach;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor.controller->Cleanup();
        world.RunFrame(FRAME);  // the last floor's rooms and objects go
        if (firstOfTheme) Engine::NavMeshSurface::ClearPieceCache();
        state.ResumeTiming();
        frames = 0;
        double slowest = 0;
        while (!floor.controller->IsInit() && frames < MAX_FRAMES) {
            const auto start = Clock::now();
            if (frames == 0) floor.controller->Init();
            world.RunFrame(FRAME);
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++frames;
        }
        worst = std::max(worst, slowest);
        worstOfEach.push_back(slowest);
        if (!floor.controller->IsInit()) {
            state.SkipWithError("the floor did not start");
            break;
        }
    }
    const Engine::NavMeshBuildStats& built = floor.navigation->lastBuild();
    // The slowest frame of all, and of a typical start (the median of each start's slowest): the
    // machine's other work lands in some frames.
    state.counters["worst_ms"] = worst;
    if (!worstOfEach.empty()) {
        std::nth_element(worstOfEach.begin(), worstOfEach.begin() + worstOfEach.size() / 2, worstOfEach.end());
        state.counters["typical_worst_ms"] = worstOfEach[worstOfEach.size() / 2];
    }
    state.counters["frames"] = frames;
    state.counters["pieces"] = built.pieces;
    state.counters["nav_built"] = built.kindsBuilt;
    state.counters["carved"] = built.carvedTiles;
    state.counters["polygons"] = floor.navigation->polygonCount();
    world.Reset();
    if (!log.error.empty()) state.SkipWithError(log.error.c_str());
}

void BM_FloorStartFirstOfTheme(benchmark::State& state) { RunFloorStarts(state, true); }
void BM_FloorStart(benchmark::State& state) { RunFloorStarts(state, false); }

void Themes(benchmark::internal::Benchmark* bench) {
    for (size_t i = 0; i < Engine::EnumNames<Types::Rooms>::COUNT; ++i) bench->Arg(static_cast<int64_t>(i));
    bench->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}
BENCHMARK(BM_FloorStartFirstOfTheme)->Apply(Themes);
BENCHMARK(BM_FloorStart)->Apply(Themes);

// One started floor's navigation built afresh from all its geometry, as it was before pieces.
void BM_FloorNavigationFullBuild(benchmark::State& state) {
    QuietLog log;
    Floor floor = MakeFloor(Types::Rooms::Library);
    Engine::World& world = Engine::World::Current();
    floor.controller->Init();
    for (int i = 0; i < MAX_FRAMES && !floor.controller->IsInit(); ++i) world.RunFrame(FRAME);
    floor.navigation->buildMode = Engine::NavMeshBuildMode::Full;
    floor.navigation->settings.tileSize = static_cast<int>(state.range(0));
    OneCore pinned;
    for (auto _ : state) {
        if (!floor.navigation->BuildNavMesh().IsOk()) state.SkipWithError("build failed");
    }
    state.counters["tiles"] = floor.navigation->lastBuild().tiles;
    state.counters["polygons"] = floor.navigation->polygonCount();
    world.Reset();
    if (!log.error.empty()) state.SkipWithError(log.error.c_str());
}
BENCHMARK(BM_FloorNavigationFullBuild)
    ->Arg(20)
    ->Arg(Engine::NavMeshBuildSettings{}.tileSize)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
