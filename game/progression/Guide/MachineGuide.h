// The ribbons of a player's first single-player run on a floor: from the floor's start to a machine
// along the navigation mesh, and, once a machine is finished, back to the return exit.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Core/BusSubscriptions.h"

namespace Engine {
class GameObject;
class Material;
}  // namespace Engine

namespace Guide {

class MachineGuide : public Engine::Component {
public:
    // Metres every point taken from a scene object is raised by, so the ribbon lies on the floor.
    static constexpr float OFFSET = 0.1f;
    // The first run only.
    static constexpr int FIRST_RUN_SESSIONS = 1;

    // Authored.
    std::shared_ptr<Engine::Material> GuideMaterial;
    Engine::Ref<Engine::GameObject> SpawnPoint;     // where the player starts on the floor
    Engine::Ref<Engine::GameObject> ReturnTrigger;  // the floor's return exit

    MachineGuide();

    // Draws the ribbon to the first machine of the floor; nothing without a way there.
    void SetGuide();
    // Hides the ribbon to the machine and lays one from the first spawned machine to the exit.
    void HandleMachineFinish();

    Engine::GameObject* Guide1() const { return _guide1.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine WaitAndSetGuide();
    static bool FirstRun();

    Core::BusSubscriptions _bus;
    Engine::Ref<Engine::GameObject> _guide1;
};

}  // namespace Guide
