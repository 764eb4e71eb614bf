// The character's footsteps: a random step clip after another while it walks, splashes in water,
// silence while it attacks, lies fallen or hides.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace Engine {
class AudioSource;
}

namespace AlteredTraits {

class FallBehavior;
class IAttackBehavior;
class IMoveBehavior;
class SpeedBehavior;

class AlteredSound : public Engine::Component {
public:
    enum class State { Silent, Walk, Water };

    Engine::Ref<Engine::AudioSource> Source;
    std::vector<Engine::AudioClipPtr> Steps;
    std::vector<Engine::AudioClipPtr> WaterSteps;
    Engine::Ref<IAttackBehavior> AttackBehavior;
    Engine::Ref<AlteredTraits::SpeedBehavior> SpeedBehavior;
    Engine::Ref<AlteredTraits::FallBehavior> FallBehavior;
    Engine::Ref<IMoveBehavior> MoveBehavior;

    State CurrentState() const { return _state; }

protected:
    void FixedUpdate() override;

private:
    State Wanted() const;

    Engine::Random _random;
    State _state = State::Silent;
};

}  // namespace AlteredTraits
