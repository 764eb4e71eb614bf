// A fall off the course: counts a fail and opens the fail screen; the ball stays down until it is
// put back by a respawn.
#pragma once

#include "engine/core/Component.h"

namespace BallLevel {

class BallLevelFallTrigger : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace BallLevel
