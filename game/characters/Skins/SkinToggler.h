// Shows the chosen skin on a character template that carries every skin as a child object: when
// enabled and on every skin change, if this template is the run's character, the skin object at
// GameState.CurrentSkin is shown and every other one hidden.
//
// An index outside the list is an error of whoever set it: it is logged and the plain look (skin 0)
// is shown, so the character never goes invisible.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Types/CharacterName.h"

namespace Engine {
class GameObject;
}

namespace Skins {

class SkinToggler : public Engine::Component {
public:
    // Authored: the character this template shows and its skin objects in skin index order.
    Types::CharacterName Character = Types::CharacterName::Rollie;
    std::vector<Engine::Ref<Engine::GameObject>> Skins;

    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Skins
