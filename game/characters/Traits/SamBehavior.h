// Sam's passive rule: each heart lost makes Sam faster and better at the machines.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/characters/Traits/IStateBehavior.h"

namespace Traits {

class SamBehavior : public Engine::Component {
public:
    Engine::Ref<IStateBehavior> StateBehavior;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ListenHeartsUpdate();
};

}  // namespace Traits
