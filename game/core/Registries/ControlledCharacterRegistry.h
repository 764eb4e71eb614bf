// Registry of the character this player controls.
#pragma once

#include "game/core/Registries/Registry.h"

namespace Registries {

class ControlledCharacterRegistry : public Registry<ControlledCharacterRegistry> {
public:
    // The player's own character, the first entry; null when there is none (or it is gone).
    static Engine::GameObject* First() {
        Engine::Ref<ControlledCharacterRegistry>& current = Current();
        if (!current.IsAlive() || current->MainList.empty()) return nullptr;
        return current->MainList.front().Get();
    }
};

}  // namespace Registries
