// The ball's rolling sound: a fresh pitch each time it starts, following the pace; silent in water.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace Engine {
class AudioSource;
}

namespace AlteredTraits {

class SpeedBehavior;

class BallSoundBehavior : public Engine::Component {
public:
    enum class State { Roll, Water };
    static constexpr float MIN_PITCH = 0.9f;
    static constexpr float MAX_PITCH = 1.3f;

    Engine::Ref<Engine::AudioSource> Source;
    Engine::Ref<AlteredTraits::SpeedBehavior> SpeedBehavior;

protected:
    void FixedUpdate() override;

private:
    Engine::Random _random;
    State _state = State::Roll;
    float _pitch = 1;
};

}  // namespace AlteredTraits
