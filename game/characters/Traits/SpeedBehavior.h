// A player character's speed: its rating, the run toggle, water, slowing, the dash at the start of
// a run and the falls; also the water and ice volumes the character is in.
#pragma once

#include "engine/core/Object.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/characters/Traits/NameBehavior.h"
#include "game/core/Common/IRunnerBehavior.h"

namespace Traits {

class FallBehavior;

class SpeedBehavior : public Common::IRunnerBehavior {
public:
    static constexpr const char* WATER_TAG = "Water";
    static constexpr const char* ICE_TAG = "Ice";

    // Metres per second, from the last tick.
    float Speed = 0;
    // Inside at least one water volume.
    bool InWater = false;
    // Seconds of dash boost left; may end slightly below 0.
    float AccelerationTime = 0;

    Engine::Ref<IStateBehavior> StateBehavior;
    Engine::Ref<Traits::NameBehavior> NameBehavior;
    Engine::Ref<Traits::FallBehavior> FallBehavior;

    float FullAccelerationTime = 0.1f;
    // Speed factor at the first instant of a run, falling linearly to 1 over FullAccelerationTime.
    float AccelerationBoost = 8.0f;

    // Water, slowing and the dash; the animation plays at this speed too.
    float GetSpeedModifier() const;
    // The run toggle is on and there is stamina left.
    bool IsRunning() const;
    // The rating the speed grows with: the character's, its speed cards and Sam's bonus.
    float GetRating() const;

    void RunnerUpdate(float deltaTime) override;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    bool _prevIsRunning = false;
    int _waterVolumes = 0;
};

}  // namespace Traits
