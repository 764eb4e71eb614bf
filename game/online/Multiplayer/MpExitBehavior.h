// A player character's way out of the session, on every peer; acts on the peer of its player.
//
// Every networked tick it tests whether every player character of the session is downed (at least
// one, so an empty view never counts); then the exit reason is Fail and the player leaves. Leaving
// shuts the session runner down, destroys ObjectsToDestroy, requests Loading and raises
// OnSessionExit. It happens once however many ways ask for it (the all-downed test, a development
// key, this behaviour's own destruction at the runner's shutdown): the objects are destroyed once
// and the events raised once. Exit and Shutdown are carried out at the next frame's update, never
// inside the runner's tick or a trigger's contact that asked for them. The return exits use
// Shutdown and raise their own events.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Traits {
class IStateBehavior;
}

namespace Multiplayer {

class SessionRunner;

// The session runner that `behaviour`'s object is bound to (of several in one process, the one that
// holds it), or null when it is not spawned.
SessionRunner* SessionOf(const NetworkBehaviour& behaviour);
// The character state of every player character bound in `runner`'s session.
std::vector<Traits::IStateBehavior*> SessionCharacters(const SessionRunner& runner);

class MpExitBehavior : public NetworkBehaviour {
public:
    // Authored: destroyed when this player leaves the session.
    std::vector<Engine::Ref<Engine::GameObject>> ObjectsToDestroy;

    // Leaves the session on the peer of this character's player; nothing elsewhere or a second time.
    void Exit();
    // Shuts the runner down and destroys ObjectsToDestroy, once.
    void Shutdown();
    bool IsLeaving() const { return _exitRequested || _shutdownRequested; }
    // Loading, ObjectsToDestroy destroyed (once), then OnSessionExit; once.
    void HandleExit();
    // Every player character of the session is downed, and there is at least one.
    bool AllPlayersDowned() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdateNetwork(float deltaTime) override;
    void Despawned() override;

private:
    void DestroyListed();
    void ShutdownNow();

    bool _exitRequested = false;
    bool _shutdownRequested = false;
    bool _shutDown = false;
    bool _handled = false;
    bool _destroyed = false;
    // Whether this peer held the character when it last looked: a destruction at the runner's
    // shutdown comes after the object is unbound.
    bool _hadAuthority = false;
};

}  // namespace Multiplayer
