/*
 * Emits the BpNext state change when the lobby player enters, provided the linked exit trigger has
 * set HasExit; without a link nothing happens.
 */
#include "game/world/Lobby/ElEnterTrigger.h"

#include "game/core/Core/EventEmitter.h"
#include "game/world/Lobby/ElExitTrigger.h"
#include "game/world/Lobby/internal/LobbyPlayer.h"

namespace Lobby {

void ElEnterTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!IsLobbyPlayer(other)) return;
    if (ExitTrigger && ExitTrigger->HasExit) Core::EventEmitter::EmitStateChange(Types::State::BpNext);
}

}  // namespace Lobby
