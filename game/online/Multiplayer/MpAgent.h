// On every altered character: only the peer that holds the character's authority moves it, so its
// navigation agent is enabled exactly there, set when the character is spawned and at every change of
// its authority. The other peers show the character's networked state.
//
// When this peer takes the character or lets it go, the character's traits hand over (IHandOver):
// what they saw and were in the middle of was the last holder's, decided by timers that run only
// where the character is run.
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
    void Spawned() override;
    void StateAuthorityChanged() override;

private:
    bool _runs = false;
};

}  // namespace Multiplayer
