// Sends the character to where a warning was raised: the order is written into the shared state when
// heard and carried out on the tick of the peer that moves the character.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Common/IRunnerBehavior.h"

namespace AlteredTraits {

class IAlteredState;
class IMoveBehavior;

class WarningBehavior : public Common::IRunnerBehavior {
public:
    Engine::Ref<IAlteredState> AlteredState;
    Engine::Ref<IMoveBehavior> MoveBehavior;

    void RunnerUpdate(float deltaTime) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleWarning(Engine::Vector3 pos);
};

}  // namespace AlteredTraits
