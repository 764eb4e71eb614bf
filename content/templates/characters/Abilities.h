// The characters' own abilities on their templates: the four specials on the in-run screen's
// buttons (Celestia, Chordy, Razzy, Snappy), the two passive rules (Sam, Roro) and Ssanik's
// two-leg body. AddAbilities adds the traits with the parts they bring along (cameras, the berry,
// the shutter); AddAbilityLooks, once the character's look is built, hands them the parts of its
// skins that they move, hide or recolour.
#pragma once

#include "content/templates/characters/CharacterTraits.h"
#include "content/templates/characters/Characters.h"
#include "engine/core/GameObject.h"
#include "game/core/Types/CharacterName.h"

namespace Content {

// Appends the character's runner traits to traits.Runner after those already listed.
void AddAbilities(Engine::GameObject& character, Types::CharacterName name, CharacterTraits& traits);

void AddAbilityLooks(Engine::GameObject& character, Types::CharacterName name, const CharacterLook& look);

}  // namespace Content
