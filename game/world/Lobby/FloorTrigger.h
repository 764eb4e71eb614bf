// A volume of the inner elevator that sends the platform to one hub floor when the player steps in.
#pragma once

#include "engine/core/Component.h"

namespace Lobby {

class FloorTrigger : public Engine::Component {
public:
    // Authored: the hub floor it selects.
    int Floor = 0;

    // The controlled character entering: saves the floor and raises OnLobbyFloorSet.
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Lobby
