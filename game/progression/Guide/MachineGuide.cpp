#include "game/progression/Guide/MachineGuide.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/MachineRegistry.h"
#include "game/core/Registries/SpawnableRegistry.h"
#include "game/progression/Guide/GuideRenderer.h"

namespace Guide {

using Engine::Vector3;

namespace {

constexpr float FIRST_MACHINE_DELAY = 0.5f;
// In front of a machine, where the player stands to work it.
constexpr float MACHINE_FRONT = 0.5f;

Vector3 Raised(const Engine::GameObject& object) {
    return object.transform().position() + Vector3::Up() * MachineGuide::OFFSET;
}

Vector3 MachineFront(const Engine::GameObject& machine) {
    return Raised(machine) + machine.transform().forward() * MACHINE_FRONT;
}

// The corners of a way from `from` to `to`; empty when there is none.
std::vector<Vector3> Way(Vector3 from, Vector3 to) {
    Engine::NavMeshPath path;
    if (!Engine::NavMesh::CalculatePath(from, to, path)) return {};
    return path.corners;
}

}  // namespace

MachineGuide::MachineGuide() {
    _bus.Follow(this, Core::EventEmitter::OnMachineFinish, &MachineGuide::HandleMachineFinish);
}

bool MachineGuide::FirstRun() {
    const Core::GameState* game = Core::GameState::Current();
    return game && game->SpSessionsCount() <= FIRST_RUN_SESSIONS;
}

void MachineGuide::OnEnable() {
    if (!FirstRun()) return;
    StartRoutine(WaitAndSetGuide());
    _bus.Subscribe();
}

// Whatever the count says by now (the ride's session may have been counted since), a guide that
// was listening stops.
void MachineGuide::OnDisable() { _bus.Unsubscribe(); }

Engine::Routine MachineGuide::WaitAndSetGuide() {
    co_await Engine::WaitUntil([] { return Registries::MachineRegistry::HasElements(); });
    co_await Engine::WaitForSeconds{FIRST_MACHINE_DELAY};
    SetGuide();
}

void MachineGuide::SetGuide() {
    Engine::GameObject* machine = Registries::MachineRegistry::First();
    if (!machine) return;
    std::vector<Vector3> points = Way(Raised(gameObject()), MachineFront(*machine));
    if (points.empty()) return;
    if (SpawnPoint) points.insert(points.begin(), Raised(*SpawnPoint));
    _guide1 = GuideRenderer::Render(points, &transform(), GuideMaterial);
}

void MachineGuide::HandleMachineFinish() {
    Engine::GameObject* toMachine = _guide1.Get();
    if (!toMachine) return;
    toMachine->SetActive(false);
    Engine::GameObject* machine = nullptr;
    // The first spawned object that is a machine (every machine lists itself with the machines).
    if (const auto* spawnables = Registries::SpawnableRegistry::Current().Get()) {
        for (const auto& spawned : spawnables->MainList) {
            if (spawned.IsAlive() && Registries::MachineRegistry::Contains(spawned.Get())) {
                machine = spawned.Get();
                break;
            }
        }
    }
    if (!machine) return;
    std::vector<Vector3> points = Way(MachineFront(*machine), Raised(gameObject()));
    if (points.empty()) return;
    if (ReturnTrigger) points.push_back(Raised(*ReturnTrigger));
    GuideRenderer::Render(points, &transform(), GuideMaterial);
}

}  // namespace Guide
