// The ball challenge's entrance in the lobby: takes the player into the ball level once the ball
// character is unlocked.
#pragma once

#include "engine/core/Component.h"

namespace Triggers {

class BallTrigger : public Engine::Component {
public:
    static constexpr const char* BALL_LEVEL_SCENE = "BallLevel";

    // The player entering: with Ballie unlocked, a fresh ball level is loaded in place of the
    // current scene; otherwise nothing happens and the player stays where they are.
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Triggers
