/*
 * Creates floor objects from named templates and destroys them; Spawn only forwards to the static
 * InstantiateAt, which can therefore be used without a spawner instance.
 */
#include "game/world/Level/SpSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace Level {

Engine::GameObject* SpSpawner::Spawn(std::string_view templateName, Engine::Vector3 position,
                                     Engine::Quaternion rotation, Engine::Transform* parent) {
    return InstantiateAt(templateName, position, rotation, parent);
}

void SpSpawner::Despawn(Engine::GameObject* object) {
    // A null object is ignored, so a caller need not check first.
    if (object) Engine::Destroy(object);
}

Engine::GameObject* SpSpawner::InstantiateAt(std::string_view templateName, Engine::Vector3 position,
                                             Engine::Quaternion rotation, Engine::Transform* parent) {
    Engine::GameObject* object = Engine::Templates::Instantiate(templateName, parent);
    // Leaves before the pose is set, since there is no object to switch off or move.
    if (!object) return nullptr;
    object->SetActive(false);
    object->transform().SetPositionAndRotation(position, rotation);
    object->SetActive(true);
    return object;
}

}  // namespace Level
