// How a floor's objects come and go: made here alone, through the networked session online, so that
// every peer sees the same ones.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Level {

class ISpawner : public Engine::Component {
public:
    // A new object of the template `templateName` at the world pose, under `parent` (the scene root
    // when null); null, with a log error, when it cannot be made.
    virtual Engine::GameObject* Spawn(std::string_view templateName, Engine::Vector3 position,
                                      Engine::Quaternion rotation, Engine::Transform* parent) = 0;
    // Takes the object away; null is ignored.
    virtual void Despawn(Engine::GameObject* object) = 0;
};

}  // namespace Level
