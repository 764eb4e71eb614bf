// How fast the character walks: a base that grows with the floor and the run's cards, and a multiplier
// for water, a dash and the player's very first run.
#pragma once

#include "engine/core/Object.h"
#include "game/core/Common/TimerBehaviour.h"

namespace AlteredTraits {

class DashBehavior;

class SpeedBehavior : public Common::TimerBehaviour {
public:
    float BaseSpeed = 1;  // units per second on the first floor
    bool SpeedupEnabled = true;
    bool CardsSpeedup = false;
    Engine::Ref<AlteredTraits::DashBehavior> DashBehavior;
    // Inside at least one water volume.
    bool InWater = false;

    float GetInitialSpeed() const;
    virtual float GetSpeedModifier() const;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    int _waterVolumes = 0;
};

}  // namespace AlteredTraits
