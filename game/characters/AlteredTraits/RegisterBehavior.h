// Keeps its altered character in the registry of live altered characters while it is enabled.
#pragma once

#include "engine/core/Component.h"

namespace AlteredTraits {

class RegisterBehavior : public Engine::Component {
protected:
    // Through the registry's add, so a character enabled before the registry wakes is held for it.
    void OnEnable() override;
    // Straight out of the current list, without a count event, as most registrants leave.
    void OnDisable() override;
};

}  // namespace AlteredTraits
