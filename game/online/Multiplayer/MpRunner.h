// The online counterpart of the single-player runner: on each networked tick, and only on the peer
// that holds its object's state authority, drives the listed simulation behaviours in list order
// with the tick's length.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/core/Common/IRunnerBehavior.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Multiplayer {

class MpRunner : public NetworkBehaviour {
public:
    // Authored: the behaviours this runner ticks.
    std::vector<Engine::Ref<Common::IRunnerBehavior>> RunnerBehaviorsList;

protected:
    void Spawned() override { _spawned = true; }
    void Despawned() override { _spawned = false; }
    void FixedUpdateNetwork(float deltaTime) override;

private:
    bool _spawned = false;
};

}  // namespace Multiplayer
