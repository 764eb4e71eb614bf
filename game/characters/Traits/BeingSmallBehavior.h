// The being-small card: the character's scale, chosen each time play begins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Types/State.h"

namespace Traits {

class BeingSmallBehavior : public Engine::Component {
public:
    Engine::Vector3 NormalScale = Engine::Vector3::One();
    Engine::Vector3 SmallScale{0.6f, 0.6f, 0.6f};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleStateChange(Types::State state);
};

}  // namespace Traits
