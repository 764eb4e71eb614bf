// Shows Razzy's body or his disguise, from the shared hiding flag, on every peer.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace AlteredTraits {

class IAlteredState;

class RazzyHideBehavior : public Engine::Component {
public:
    Engine::Ref<IAlteredState> State;
    Engine::Ref<Engine::GameObject> VisibleForm;
    Engine::Ref<Engine::GameObject> HiddenForm;

    void ToggleHide(bool value);

protected:
    void FixedUpdate() override;

private:
    // The forms stay as authored until the flag first changes.
    bool _prevValue = false;
};

}  // namespace AlteredTraits
