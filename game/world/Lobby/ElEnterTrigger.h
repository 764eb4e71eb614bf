// The run elevator's cabin: walking in once its exit trigger is armed starts the next run (BpNext).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lobby {

class ElExitTrigger;

class ElEnterTrigger : public Engine::Component {
public:
    // Authored: the doorway that belongs to this cabin.
    Engine::Ref<ElExitTrigger> ExitTrigger;

    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Lobby
