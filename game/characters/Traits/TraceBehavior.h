// Writes the controlled character's state access changes and its position (once a second) to the
// "character" trace. Reads the state access, so it sees the networked form's changes as well.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Trace.h"
#include "game/characters/Traits/IStateBehavior.h"

namespace Traits {

class TraceBehavior : public Engine::Component {
public:
    static constexpr float POSITION_PERIOD = 1.0f;
    // Stamina changes every tick while it runs down: it is written each time it crosses a step.
    static constexpr float STAMINA_STEP = 10.0f;

    Engine::Ref<IStateBehavior> StateBehavior;

private:
    void FixedUpdate() override;

    static constexpr int VALUES = 13;
    std::array<Engine::TraceValue, VALUES> _last;
    bool _seen = false;
    float _sincePosition = 0;
};

}  // namespace Traits
