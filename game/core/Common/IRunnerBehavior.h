// Base of every behaviour that takes part in the simulation: a runner calls RunnerUpdate on each
// simulation tick (the fixed step alone, the networked tick online).
#pragma once

#include "engine/core/Component.h"

namespace Common {

class IRunnerBehavior : public Engine::Component {
public:
    virtual void RunnerUpdate(float deltaTime) = 0;
};

}  // namespace Common
