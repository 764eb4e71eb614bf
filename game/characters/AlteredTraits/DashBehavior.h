// A sudden burst of pace when a seen player is close; cools down for a while after each burst.
#pragma once

#include "engine/core/Object.h"
#include "game/core/Common/IRunnerBehavior.h"

namespace AlteredTraits {

class SearchBehavior;

class DashBehavior : public Common::IRunnerBehavior {
public:
    float AccelerationTime = 0;   // seconds left of the burst
    float AccelerationDelay = 0;  // seconds until the next burst may start
    bool IsEnabled = true;
    Engine::Ref<AlteredTraits::SearchBehavior> SearchBehavior;
    float BoostDistance = 2;
    float FullAccelerationTime = 0.1f;
    float AccelerationBoost = 8;
    float FullAccelerationDelay = 10;

    void RunnerUpdate(float deltaTime) override;
};

}  // namespace AlteredTraits
