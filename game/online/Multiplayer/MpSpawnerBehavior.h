// The online floor's ISpawner: floor objects come and go through the scene's MpSpawner, so every
// peer sees the same ones; an object this peer does not hold goes through the spawner's authority.
#pragma once

#include "engine/core/Object.h"
#include "game/world/Level/ISpawner.h"

namespace Multiplayer {

class MpSpawner;

class MpSpawnerBehavior : public Level::ISpawner {
public:
    // Authored: the scene's spawner.
    Engine::Ref<MpSpawner> Spawner;

    Engine::GameObject* Spawn(std::string_view templateName, Engine::Vector3 position, Engine::Quaternion rotation,
                              Engine::Transform* parent) override;
    void Despawn(Engine::GameObject* object) override;
};

}  // namespace Multiplayer
