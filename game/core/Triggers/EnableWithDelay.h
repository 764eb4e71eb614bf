// Switches an authored object on shortly after its scene starts, for scenes started directly
// (a level opened on its own rather than reached through the game's flow).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Triggers {

class EnableWithDelay : public Engine::Component {
public:
    // Seconds of scaled time after Start.
    static constexpr float DELAY = 0.1f;

    // Authored: the object to activate; nothing happens when it is unset or gone.
    Engine::Ref<Engine::GameObject> Target;

protected:
    void Start() override;
};

}  // namespace Triggers
