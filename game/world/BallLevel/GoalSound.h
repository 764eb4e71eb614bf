// The chime at each new stage of the ball course.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace BallLevel {

class GoalSound : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> Source;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleCheckpoint();
};

}  // namespace BallLevel
