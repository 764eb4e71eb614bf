// Mind from standing by a working TV: a gain every DELAY seconds while its volume reports contact,
// and a full watch counted after the TV's whole showing.
#pragma once

#include "engine/core/Random.h"
#include "game/core/Common/IRunnerBehavior.h"

namespace Traits {

class IntelligenceListenBehavior : public Common::IRunnerBehavior {
public:
    static constexpr float DELAY = 1.0f;

    // Mind per gain, MinValue to MaxValue - 1.
    int MinValue = 1;
    int MaxValue = 3;

    void RunnerUpdate(float deltaTime) override;

protected:
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::Random _random;
    float _delay = 0.0f;
    bool _canListen = false;
    float _listenTime = 0.0f;
};

}  // namespace Traits
