/*
 * Latches HasExit on the lobby player's entry, which ElEnterTrigger checks.
 */
#include "game/world/Lobby/ElExitTrigger.h"

#include "game/world/Lobby/internal/LobbyPlayer.h"

namespace Lobby {

void ElExitTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (IsLobbyPlayer(other)) HasExit = true;
}

}  // namespace Lobby
