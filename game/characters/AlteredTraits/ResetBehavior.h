// Puts a character that touched a reset volume back at the spawn point nearest the world origin
// (online, where the character is run).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class NavMeshAgent;
}

namespace AlteredTraits {

class ResetBehavior : public Engine::Component {
public:
    Engine::Ref<Engine::NavMeshAgent> Agent;

    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace AlteredTraits
