// The scene's characters, in the order they started; a plain list with its own Current.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Registries {

class CharactersRegistry : public Engine::Component {
public:
    static Engine::Ref<CharactersRegistry>& Current() {
        static Engine::Ref<CharactersRegistry> current;
        return current;
    }
    std::vector<Engine::Ref<Engine::GameObject>> Characters;

protected:
    void Awake() override { Current() = this; }
};

}  // namespace Registries
