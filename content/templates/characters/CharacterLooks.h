// The builders of the twelve characters' looks: each builds one skin under `skin` from its style and
// gives back what the rig poses (for the ball, the body its driver rolls).
#pragma once

#include "content/templates/Modeling.h"
#include "content/templates/characters/CharacterKit.h"

namespace Engine {
class GameObject;
}

namespace Content::CharacterLooks {

// One skin's style: its slot in the character's skin list, and the paint of its main body (the
// custom picture's material on a custom slot).
struct Style {
    int slot = 0;
    Modeling::MaterialPtr main;
};

CharacterKit::Skeleton Rollie(Engine::GameObject& skin, const Style& style);
CharacterKit::Skeleton Suk(Engine::GameObject& skin, const Style& style);
CharacterKit::Skeleton Eg(Engine::GameObject& skin, const Style& style);
Engine::GameObject* Ballie(Engine::GameObject& skin, const Style& style);
CharacterKit::Skeleton Chordy(Engine::GameObject& skin, const Style& style);
CharacterKit::Skeleton Razzy(Engine::GameObject& skin, const Style& style);
CharacterKit::Skeleton Pigi(Engine::GameObject& skin, const Style& style);
CharacterKit::Skeleton Sam(Engine::GameObject& skin, const Style& style);
CharacterKit::Skeleton Ssanik(Engine::GameObject& skin, const Style& style);
CharacterKit::Skeleton Roro(Engine::GameObject& skin, const Style& style);
CharacterKit::Skeleton Celestia(Engine::GameObject& skin, const Style& style);
CharacterKit::Skeleton Snappy(Engine::GameObject& skin, const Style& style);

}  // namespace Content::CharacterLooks
