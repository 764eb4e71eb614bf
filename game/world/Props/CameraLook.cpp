/*
 * Turns the object toward the first live camera in the registry's main list, passing over
 * destroyed entries; with none left, the rotation stays as it was.
 */
#include "game/world/Props/CameraLook.h"

#include "engine/core/Transform.h"
#include "game/core/Registries/CameraRegistry.h"

namespace Props {

void CameraLook::FixedUpdate() {
    Engine::Ref<Registries::CameraRegistry>& registry = Registries::CameraRegistry::Current();
    if (!registry.IsAlive()) return;
    for (const Engine::Ref<Engine::GameObject>& camera : registry->MainList) {
        if (!camera.IsAlive()) continue;
        transform().LookAt(camera->transform().position());
        return;
    }
}

}  // namespace Props
