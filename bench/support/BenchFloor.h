// A floor of one theme set up as a ride's floor part makes it, for the benches that start floors: the
// registries a floor's objects and altered characters join, the elevator, the theme's generator, the
// navigation and a floor controller with the ride's counts and its altered characters; and what the
// benches time a start with.
#pragma once

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "content/templates/FloorObjects.h"
#include "content/templates/altered/Altereds.h"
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
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/BarrelPointRegistry.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/DiscPointRegistry.h"
#include "game/core/Registries/ItemBoxPointRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/core/Registries/MachinePointsRegistry.h"
#include "game/core/Registries/MachineRegistry.h"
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

namespace Bench {

using Engine::GameObject;

constexpr double FRAME = 1.0 / 60.0;
// A floor that has not started within this many frames is broken.
constexpr int MAX_FRAMES = 120;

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

// Keeps the floors' log lines (the warning of a floor without a player character) off the bench's
// output, and the first error, which fails the case.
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

// The ride's third department: five machines, and three altered characters of the game's kinds
// placed at the spawn points farthest from the elevator.
inline Floor MakeFloor(Types::Rooms theme) {
    Engine::World::Current().Reset();
    Engine::Audio::SetHeadless(true);
    Content::RegisterRoomTemplates();
    Content::RegisterFloorObjectTemplates();
    Content::RegisterAlteredTemplates();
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
    ride->AddComponent<Registries::MachineRegistry>();
    ride->AddComponent<Registries::AlteredRegistry>();
    ride->AddComponent<Registries::CharactersRegistry>();
    ride->AddComponent<Registries::LiveCharactersRegistry>();
    ride->AddComponent<Registries::ControlledCharacterRegistry>();
    ride->AddComponent<Registries::CameraRegistry>();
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
    controller->AlteredsCount = 3;
    controller->AlteredsNames = Content::AlteredKinds();
    controller->AlteredsTemplates = Content::AlteredTemplates();
    go->SetActive(true);
    runner->Behaviors.emplace_back(controller);
    floor.controller = controller;
    return floor;
}

// One floor start, Init to ready, each frame timed.
struct Start {
    int frames = 0;
    // The CPU time of the slowest frame, every thread's summed: on a machine busy with other work a
    // frame's wall-clock time also holds the time the core gave to others.
    double slowestMs = 0;
    // Of those, the frames before the one that lays the rooms (what a floor not prepared ahead makes
    // first), and the CPU time from the frame that lays them to the floor ready.
    int preparingFrames = 0;
    double fromRoomsMs = 0;
    bool ready = false;
};

// The CPU time this process has used, every thread's summed, in milliseconds.
inline double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline Start StartFloor(Floor& floor) {
    Engine::World& world = Engine::World::Current();
    Start start;
    bool laid = false;
    while (!floor.controller->IsInit() && start.frames < MAX_FRAMES) {
        const double begin = ProcessCpuMs();
        if (start.frames == 0) floor.controller->Init();
        world.RunFrame(FRAME);
        const double spent = ProcessCpuMs() - begin;
        start.slowestMs = std::max(start.slowestMs, spent);
        ++start.frames;
        laid = laid || floor.controller->State->GetHasLevel();
        if (laid) {
            start.fromRoomsMs += spent;
        } else {
            ++start.preparingFrames;
        }
    }
    start.ready = floor.controller->IsInit();
    return start;
}

// The altered characters standing on the floor.
inline int AlteredsPlaced() {
    const auto& registry = Registries::AlteredRegistry::Current();
    if (!registry.IsAlive()) return 0;
    int placed = 0;
    for (const auto& ref : registry->MainList) placed += ref.IsAlive() ? 1 : 0;
    return placed;
}

}  // namespace Bench
