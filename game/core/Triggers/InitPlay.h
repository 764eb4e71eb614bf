// Starts play shortly after its scene starts, for a level opened directly during development.
#pragma once

#include "engine/core/Component.h"

namespace Triggers {

class InitPlay : public Engine::Component {
public:
    // Seconds of scaled time after Start.
    static constexpr float DELAY = 0.1f;

protected:
    // Requests Play once DELAY has passed.
    void Start() override;
};

}  // namespace Triggers
