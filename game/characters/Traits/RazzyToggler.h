// On each of Razzy's skins: when the skin becomes the one shown, the berry hides its parts.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "game/characters/Traits/RazzyBehavior.h"

namespace Traits {

class RazzyToggler : public Engine::Component {
public:
    Engine::Ref<Traits::RazzyBehavior> RazzyBehavior;
    std::vector<Engine::Ref<Engine::Renderer>> CharacterRenderers;

protected:
    void OnEnable() override {
        if (RazzyBehavior) RazzyBehavior->CharacterRenderers = CharacterRenderers;
    }
};

}  // namespace Traits
