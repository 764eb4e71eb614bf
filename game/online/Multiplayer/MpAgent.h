// On every altered character: only the peer that holds the character's authority moves it, so its
// navigation agent is enabled exactly there, set when the character is spawned and at every change of
// its authority. The other peers show the character's networked state.
#pragma once

#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Engine {
class NavMeshAgent;
}

namespace Multiplayer {

class MpAgent : public NetworkBehaviour {
public:
    // Authored: the altered character's navigation agent.
    Engine::NavMeshAgent* Agent = nullptr;

protected:
    void Spawned() override { Apply(); }
    void StateAuthorityChanged() override { Apply(); }

private:
    void Apply();
};

}  // namespace Multiplayer
