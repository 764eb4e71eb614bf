// The single-player elevator's entrance in the lobby: the player walking in starts a run.
#pragma once

#include "engine/core/Component.h"

namespace Triggers {

class SpTrigger : public Engine::Component {
public:
    // The player entering: logs "sp_enter", then requests SpInit.
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Triggers
