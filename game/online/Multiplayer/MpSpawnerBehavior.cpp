/*
 * Forwards the floor's spawn and despawn requests to MpSpawner, adding the parent that MpSpawner
 * does not take and choosing between a direct and a remote despawn.
 */
#include "game/online/Multiplayer/MpSpawnerBehavior.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/online/Multiplayer/MpSpawner.h"

namespace Multiplayer {

Engine::GameObject* MpSpawnerBehavior::Spawn(std::string_view templateName, Engine::Vector3 position,
                                             Engine::Quaternion rotation, Engine::Transform* parent) {
    MpSpawner* spawner = Spawner.Get();
    if (!spawner) {
        Engine::Log::Error("MpSpawnerBehavior: no spawner to spawn " + std::string(templateName) + " with");
        return nullptr;
    }
    Engine::GameObject* object = spawner->Spawn(templateName, position, rotation);
    // The spawn call carries only template and pose, so the parent is set here afterwards, on the
    // object this peer got back.
    if (object && parent) object->transform().SetParent(parent, true);
    return object;
}

void MpSpawnerBehavior::Despawn(Engine::GameObject* object) {
    MpSpawner* spawner = Spawner.Get();
    if (!object || !spawner) return;
    if (MpSpawner::HasAuthority(object)) {
        spawner->Despawn(object);
    } else {
        spawner->RemoteDespawn(object);
    }
}

}  // namespace Multiplayer
