// Puts the game into the ball challenge once its scene is up: the scene's state machine starts no
// flow of its own, and the challenge display is the state's screen.
#pragma once

#include "engine/core/Component.h"

namespace BallLevel {

class BallLevelStart : public Engine::Component {
protected:
    void Start() override;
};

}  // namespace BallLevel
