// Keeps its object with a set probability, drawn each time the object is enabled.
#pragma once

#include "engine/core/Component.h"

namespace Common {

class ChanceToggle : public Engine::Component {
public:
    // Authored: the probability that the object stays, clamped to 0..1.
    float Chance = 1.0f;

protected:
    // Destroys the object when Chance is below a draw from [0, 1).
    void OnEnable() override;
};

}  // namespace Common
