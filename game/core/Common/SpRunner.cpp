#include "game/core/Common/SpRunner.h"

#include "engine/core/Time.h"

namespace Common {

void SpRunner::FixedUpdate() {
    const float dt = Engine::Time::fixedDeltaTime();
    // By index: a behaviour may add to the list while it ticks.
    for (size_t i = 0; i < Behaviors.size(); ++i) {
        if (IRunnerBehavior* behavior = Behaviors[i].Get()) behavior->RunnerUpdate(dt);
    }
}

}  // namespace Common
