// The single-player simulation tick: on every fixed step, RunnerUpdate of each listed behaviour
// in list order, with the fixed step length.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Common/IRunnerBehavior.h"

namespace Common {

class SpRunner : public Engine::Component {
public:
    // Authored: the behaviours this runner ticks.
    std::vector<Engine::Ref<IRunnerBehavior>> Behaviors;

protected:
    void FixedUpdate() override;
};

}  // namespace Common
