// The networked half of a spawned floor object's despawn: its authority takes the object away
// through the floor controller's spawner; any other peer asks the authority to.
#pragma once

#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Multiplayer {

class MpSpawnableHandler : public NetworkBehaviour {
public:
    MpSpawnableHandler();
    void Despawn();

private:
    void DespawnHere();
    RpcIndex _rpcDespawn;
};

}  // namespace Multiplayer
