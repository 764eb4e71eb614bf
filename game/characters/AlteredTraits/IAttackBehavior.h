// An attack trait as the animation, footsteps and the ball see it: whether it is in its after-attack pause.
#pragma once

#include "game/core/Common/RunnerTimerBehaviour.h"

namespace AlteredTraits {

class IAttackBehavior : public Common::RunnerTimerBehaviour {
public:
    virtual bool IsAttacking() const = 0;
};

}  // namespace AlteredTraits
