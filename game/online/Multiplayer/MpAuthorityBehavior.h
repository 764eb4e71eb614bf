// Takes over what a leaving player held: when the session reports that a player has left, every
// networked object whose authority was that player is requested by this peer. Every remaining peer
// does the same and the server gives each object to one of them. A leaver's own characters are not
// taken: the session despawns them (they are spawned to go with their authority).
#pragma once

#include "engine/core/Event.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Multiplayer {

class MpAuthorityBehavior : public NetworkBehaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayerLeft(Engine::PlayerId player);

    Engine::Subscription _left;
};

}  // namespace Multiplayer
