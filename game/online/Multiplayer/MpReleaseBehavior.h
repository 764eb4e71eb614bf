// On every altered character: the remote call RpcRequestRelease, by which the peer whose standing
// player is now nearest asks the character's authority to give it up. The authority honours it only
// from a peer whose own character is in the session and standing (the server in turn refuses the
// release of a guarded object from a peer without a standing character), so a downed or departed
// player cannot pull altered characters about.
#pragma once

#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Multiplayer {

class MpReleaseBehavior : public NetworkBehaviour {
public:
    MpReleaseBehavior();

    // Sent to the authority (run at once on it); dropped without a connection or before spawning.
    bool RpcRequestRelease() { return Rpc(_rpcRequestRelease); }

    // Whether `player` holds a player character of the session that is not downed.
    static bool HasStandingCharacter(Engine::PlayerId player);

private:
    void Release(Engine::PlayerId caller);
    RpcIndex _rpcRequestRelease;
};

}  // namespace Multiplayer
