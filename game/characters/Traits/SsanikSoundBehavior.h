// Ssanik's sounds: rolling while its thumbs stroke hard, wading in water, silence otherwise.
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
class SpeedBehavior;

class SsanikSoundBehavior : public Engine::Component {
public:
    ENGINE_NAMED_NESTED_ENUM(State, Idle = 0, Roll = 1, Water = 2);

    // Seconds the rolling goes on after the last roll.
    static constexpr float ROLL_TIME = 2.0f;
    // A clip's pitch: higher while running, and a little different every time.
    static constexpr float WALK_PITCH = 0.9f;
    static constexpr float RUN_PITCH = 1.5f;
    static constexpr float PITCH_SPREAD = 0.1f;

    Engine::Ref<Traits::SpeedBehavior> SpeedBehavior;
    Engine::Ref<Traits::FallBehavior> FallBehavior;
    Engine::Ref<Engine::AudioSource> Source;
    std::vector<Engine::AudioClipPtr> Rolls;
    std::vector<Engine::AudioClipPtr> WaterSteps;

    State CurrentState() const { return _state; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FixedUpdate() override;
    void HandleRoll();
    State ChooseState() const;

    Engine::Random _random;
    State _state = State::Idle;
    float _rollTime = 0;
};

}  // namespace Traits
