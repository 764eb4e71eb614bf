// The single-player spawner: floor objects are instantiated and destroyed in place.
#pragma once

#include "game/world/Level/ISpawner.h"

namespace Level {

class SpSpawner : public ISpawner {
public:
    Engine::GameObject* Spawn(std::string_view templateName, Engine::Vector3 position, Engine::Quaternion rotation,
                              Engine::Transform* parent) override;
    // Destroyed at the end of the frame.
    void Despawn(Engine::GameObject* object) override;

    // Instantiates the template under `parent`, switches it off, gives it the world pose and switches it
    // on again, so that what it sets up when enabled (agents, triggers, markers) starts from that pose.
    // Null, with a log error from the template registry, for an unknown template.
    static Engine::GameObject* InstantiateAt(std::string_view templateName, Engine::Vector3 position,
                                             Engine::Quaternion rotation, Engine::Transform* parent);
};

}  // namespace Level
