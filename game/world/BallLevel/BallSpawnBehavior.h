// The ball in play: the last one made is the one the checkpoints put back on the course.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

namespace BallLevel {

class BallSpawnBehavior : public Engine::Component {
public:
    // The ball in play; null before the first ball exists and once it is gone.
    static BallSpawnBehavior* Current() { return _current.Get(); }

    Engine::Ref<Engine::Rigidbody> Rigidbody;

    // Down in a fall volume and not yet put back: a fall counts once however often the ball
    // bounces in and out of the volume's edge meanwhile.
    bool fallen = false;

    void Awake() override;

private:
    static inline Engine::Ref<BallSpawnBehavior> _current;
};

}  // namespace BallLevel
