// Rolls the ball-bodied character's body about its own x axis, faster as it goes faster.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace AlteredTraits {

class SpeedBehavior;

class AnimateBallBehavior : public Engine::Component {
public:
    Engine::Ref<AlteredTraits::SpeedBehavior> SpeedBehavior;
    float D = 5;  // degrees per fixed step at normal speed

protected:
    void FixedUpdate() override;
};

}  // namespace AlteredTraits
