// The movement trait as the other traits see it: stopped or not, the agent's pause, orders, silence.
#pragma once

#include "engine/core/Math.h"
#include "game/core/Common/RunnerTimerBehaviour.h"

namespace AlteredTraits {

class IMoveBehavior : public Common::RunnerTimerBehaviour {
public:
    // The search skips its look while this holds.
    virtual bool IsStopped() const = 0;
    // With the agent enabled: false stops it, true lets it go (the attacks' pause).
    virtual void ToggleAgent(bool value) = 0;
    virtual void SetDestination(Engine::Vector3 destination) = 0;
    // The footsteps stay silent while this holds.
    virtual bool IsSilent() const = 0;
};

}  // namespace AlteredTraits
