// A walking player character's footsteps: on the ground while it moves, splashing in water, quicker
// while it runs.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace Traits {

class FallBehavior;
class MoveBehavior;
class SpeedBehavior;

class SoundBehavior : public Engine::Component {
public:
    ENGINE_NAMED_NESTED_ENUM(State, Idle, Walk, Water);

    static constexpr float RUN_PITCH = 1.5f;
    static constexpr float WALK_PITCH = 0.9f;
    // Upper end (excluded) of the random pitch added to each step.
    static constexpr float PITCH_SPREAD = 0.1f;

    Engine::Ref<Traits::MoveBehavior> MoveBehavior;
    Engine::Ref<Traits::SpeedBehavior> SpeedBehavior;
    Engine::Ref<Traits::FallBehavior> FallBehavior;
    Engine::Ref<Engine::AudioSource> Source;
    // Authored clip lists; an empty list plays nothing.
    std::vector<Engine::AudioClipPtr> Steps;
    std::vector<Engine::AudioClipPtr> WaterSteps;

    State state() const { return _state; }

private:
    void FixedUpdate() override;
    State NextState() const;

    Engine::Random _random;
    State _state = State::Idle;
};

}  // namespace Traits
