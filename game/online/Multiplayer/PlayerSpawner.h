// Places this peer's own character once the floor exists, then starts play.
//
// When the session reports this peer's own join, the routine WaitForPlayersAndInit runs: once the
// floor generator state has arrived, the peer that holds its authority goes on at once (it builds
// the floor); any other
// waits, testing once a frame, until the floor controller reports the floor initialised, for at most
// FloorWaitLimit seconds of real time, after which it leaves the session with the reason
// ConnectionTimeout rather than wait on the loading screen for ever. Then the scene camera goes off,
// the floor is started (built from the shared map on a joiner), the character is spawned at spawn
// point id mod count and Play is requested. Joins of other players are theirs to handle.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkObject.h"

namespace Level {
class LevelController;
}

namespace Multiplayer {

class NetworkBehaviour;
class SessionRunner;

class PlayerSpawner : public Engine::Component {
public:
    // Authored: how long a joiner waits for the session's floor, seconds of real time.
    float FloorWaitLimit = 15;
    // Authored: the scene camera used before a character exists, the floor controller, the floor's
    // networked generator state, and the session runner (SessionRunner::Current when unset).
    Engine::Ref<Engine::GameObject> CameraObj;
    Engine::Ref<Level::LevelController> LevelController;
    Engine::Ref<NetworkBehaviour> GeneratorState;
    Engine::Ref<SessionRunner> Runner;

    void OnPlayerJoined(Engine::PlayerId player);
    Engine::Routine WaitForPlayersAndInit(Engine::PlayerId player);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    SessionRunner* FindRunner() const;
    std::vector<Engine::Subscription> _listening;
};

}  // namespace Multiplayer
