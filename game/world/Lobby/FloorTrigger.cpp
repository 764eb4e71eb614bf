/*
 * Stores its floor in the game state before raising the event, because LobbyEl reads its
 * destination from there when notified.
 */
#include "game/world/Lobby/FloorTrigger.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/world/Lobby/internal/LobbyPlayer.h"

namespace Lobby {

void FloorTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!IsLobbyPlayer(other)) return;
    if (Core::GameState* game = Core::GameState::Current()) game->SetLobbyFloor(Floor);
    Core::EventEmitter::EmitLobbyFloorSet();
}

}  // namespace Lobby
