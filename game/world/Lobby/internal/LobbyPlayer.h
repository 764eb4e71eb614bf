// Who the lobby's volumes answer: the character this player controls, a collider tagged "Player"
// whose object is listed in the ControlledCharacterRegistry.
#pragma once

#include "engine/physics/Collider.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"

namespace Lobby {

inline bool IsLobbyPlayer(Engine::Collider& other) {
    return other.CompareTag("Player") && Registries::ControlledCharacterRegistry::Contains(&other.gameObject());
}

}  // namespace Lobby
