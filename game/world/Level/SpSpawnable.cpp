/*
 * Ties a floor object's registry entry to its lifetime and routes its removal through the current
 * floor controller, with direct destruction as the fallback when there is none.
 */
#include "game/world/Level/SpSpawnable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Registries/SpawnableRegistry.h"
#include "game/world/Level/LevelController.h"

namespace Level {

void SpSpawnable::Start() { Registries::SpawnableRegistry::Add(&gameObject()); }

void SpSpawnable::OnDestroy() { Registries::SpawnableRegistry::RemoveDirect(&gameObject()); }

void SpSpawnable::Despawn() {
    if (LevelController* controller = LevelController::Current()) {
        controller->Despawn(&gameObject());
        // Leaves here so the fallback below does not destroy an object already handed to the
        // controller.
        return;
    }
    Engine::Log::Warning("SpSpawnable on '" + gameObject().name() +
                         "': no floor controller has started a floor to despawn it through; destroying it in place");
    Engine::Destroy(&gameObject());
}

}  // namespace Level
