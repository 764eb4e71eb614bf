// Registers the character this peer controls: the first entry of ControlledCharacterRegistry is
// the one the in-run screen, the exits, the item boxes and the targeted sounds act for.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/characters/Traits/IStateBehavior.h"

namespace Traits {

class PointerBehavior : public Engine::Component {
public:
    Engine::Ref<IStateBehavior> StateBehavior;

protected:
    // Access is checked only here: a character gaining access later is not added.
    void OnEnable() override;
    // A pointer enabled before its state access was wired (added to an active object) registers here.
    void Start() override;
    void OnDisable() override;

private:
    bool _waitingForState = false;
};

}  // namespace Traits
