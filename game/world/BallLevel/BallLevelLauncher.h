// Throws the ball: whatever its speed on entry, it is stopped and given the same impulse.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace BallLevel {

class BallLevelLauncher : public Engine::Component {
public:
    Engine::Vector3 Force;

    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace BallLevel
