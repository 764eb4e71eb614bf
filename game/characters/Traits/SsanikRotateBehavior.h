// Turns Ssanik's body toward where its legs take it, relative to the camera, as the stick walkers turn.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Common/IRunnerBehavior.h"

namespace Traits {

class CameraBehavior;
class FallBehavior;
class SsanikMoveBehavior;

class SsanikRotateBehavior : public Common::IRunnerBehavior {
public:
    Engine::Ref<SsanikMoveBehavior> MoveBehavior;
    Engine::Ref<Traits::CameraBehavior> CameraBehavior;
    Engine::Ref<Traits::FallBehavior> FallBehavior;
    Engine::Ref<IStateBehavior> StateBehavior;
    // The rotation chosen on the previous tick, before it was flattened to a heading.
    Engine::Quaternion PrevRotation;

    void RunnerUpdate(float deltaTime) override;

protected:
    void OnEnable() override;
};

}  // namespace Traits
