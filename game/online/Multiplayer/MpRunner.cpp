#include "game/online/Multiplayer/MpRunner.h"

namespace Multiplayer {

void MpRunner::FixedUpdateNetwork(float deltaTime) {
    if (!_spawned || !HasStateAuthority()) return;
    // By index, as the single-player runner does: a behaviour may add to the list while it ticks.
    for (size_t i = 0; i < RunnerBehaviorsList.size(); ++i) {
        if (Common::IRunnerBehavior* behaviour = RunnerBehaviorsList[i].Get()) behaviour->RunnerUpdate(deltaTime);
    }
}

}  // namespace Multiplayer
