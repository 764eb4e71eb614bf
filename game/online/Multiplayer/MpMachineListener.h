// Keeps the floor's finished-machine count right across peers: whenever a machine is finished on
// any peer (OnMachineFinish), the listener's state authority counts the session's networked
// machines whose finished flag is set, writes the count through the floor controller (whose floor
// state carries it to every peer's GameState) and raises OnFinishedMachinesSet. A peer without that
// authority asks it with RpcSetFinishedMachines, which comes after its own write of the machine's
// flag, so the count it makes includes that machine. Lives on a scene object of the online floor.
#pragma once

#include "engine/core/Object.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Level {
class LevelController;
}

namespace Multiplayer {

class MpMachineListener : public NetworkBehaviour {
public:
    MpMachineListener();

    // Authored.
    Engine::Ref<Level::LevelController> LevelController;

    bool RpcSetFinishedMachines();
    // The session's networked machines whose finished flag is set.
    int FinishedMachines() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ListenMachineFinish();
    void Recount();

    RpcIndex _rpcSetFinishedMachines = 0;
};

}  // namespace Multiplayer
