/*
 * Despawns a floor object on the peer that holds its authority, reached directly or by a remote
 * call, and passes it to the current floor controller there.
 */
#include "game/online/Multiplayer/MpSpawnableHandler.h"

#include "engine/core/Log.h"
#include "game/world/Level/LevelController.h"

namespace Multiplayer {

MpSpawnableHandler::MpSpawnableHandler() {
    _rpcDespawn = DeclareRpc([this](const Arg&, Engine::PlayerId) { DespawnHere(); });
}

void MpSpawnableHandler::Despawn() {
    if (HasStateAuthority()) {
        // Called directly, so the authority's own despawn does not depend on a remote call going
        // through.
        DespawnHere();
    } else {
        Rpc(_rpcDespawn);
    }
}

void MpSpawnableHandler::DespawnHere() {
    if (Level::LevelController* controller = Level::LevelController::Current()) {
        controller->Despawn(&gameObject());
    } else {
        Engine::Log::Warning("MpSpawnableHandler on '" + gameObject().name() +
                             "': no floor controller to despawn it through");
    }
}

}  // namespace Multiplayer
