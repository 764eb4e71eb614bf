// The online elevator's entrance in the lobby: the player walking in starts online play.
#pragma once

#include "engine/core/Component.h"

namespace Triggers {

class MpTrigger : public Engine::Component {
public:
    // The online scene that MultiplayerInit loads.
    static constexpr const char* MULTIPLAYER_SCENE = "Multiplayer";

    // The player entering: logs "mp_enter", then requests MultiplayerInit.
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Triggers
