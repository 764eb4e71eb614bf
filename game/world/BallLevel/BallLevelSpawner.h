// Puts the ball on the course a moment after the level opens, at the spawner's pose.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace BallLevel {

class BallLevelSpawner : public Engine::Component {
public:
    // The ball's object template.
    std::string BallPrefab;

    static constexpr float SPAWN_DELAY = 0.1f;

protected:
    void OnEnable() override;
};

}  // namespace BallLevel
