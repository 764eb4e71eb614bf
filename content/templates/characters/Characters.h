// The twelve player characters: their templates ("Character" + name, as the spawners name them) and
// their looks.
//
// A look carries every skin of the character as a child object ("Skin0", "Skin1", ...: slot 0 the
// plain look, shown as built), the skin toggler that shows the chosen one, and on each skin what
// poses it: an animator and rig for the characters with legs and for the bird, the body the ball
// driver rolls for the ball. A template is the character's traits, its animation driver and its look;
// the menu's carousel shows looks alone, which take no part in play.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Skin.h"

namespace Engine {
class Animator;
class CharacterController;
class GameObject;
class Material;
class Texture;
}  // namespace Engine

namespace Content {

using Types::CharacterName;

inline constexpr std::array<CharacterName, 12> PLAYABLE_CHARACTERS = {
    CharacterName::Rollie, CharacterName::Suk,   CharacterName::Eg,       CharacterName::Ballie,
    CharacterName::Chordy, CharacterName::Razzy, CharacterName::Pigi,     CharacterName::Sam,
    CharacterName::Ssanik, CharacterName::Roro,  CharacterName::Celestia, CharacterName::Snappy,
};

enum class BodyKind { Humanoid, Bird, Ball };
BodyKind BodyOf(CharacterName character);

std::string CharacterTemplateName(CharacterName character);

// The local height, under a character's origin, of the floor its controller stands on: where its looks
// and whatever else stands on the floor are placed.
float FeetHeight(const Engine::CharacterController& controller);

struct CharacterLook {
    std::vector<Engine::GameObject*> skins;
    // Per skin: its animator (humanoid and bird) or its rolling body (ball); null where it has none.
    std::vector<Engine::Animator*> animators;
    std::vector<Engine::GameObject*> balls;
};
CharacterLook BuildCharacterLook(Engine::GameObject& root, CharacterName character);

// The skins that take a custom picture: the one material each is drawn with (shared by every copy of
// the character) and the picture it ships with.
struct CustomSkin {
    CharacterName character;
    Types::Skin skin;
    int slot;
    std::shared_ptr<Engine::Material> material;
    std::shared_ptr<Engine::Texture> shipped;
};
const std::vector<CustomSkin>& CustomSkins();

void RegisterCharacterTemplates();

}  // namespace Content
