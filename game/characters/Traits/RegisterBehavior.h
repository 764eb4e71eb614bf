// Keeps the character in the scene's lists: CharactersRegistry holds every character object that
// exists (from its first frame to its destruction), LiveCharactersRegistry those enabled, which is
// where the altered characters look for their targets.
#pragma once

#include "engine/core/Component.h"

namespace Traits {

class RegisterBehavior : public Engine::Component {
protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace Traits
