// The scenes "CharacterPick<Name>": the menu's carousel alone with that character chosen, for
// screenshots and for looking at the characters by eye.
#pragma once

#include <string>

#include "game/core/Types/CharacterName.h"

namespace Content {

std::string CharacterPickSceneName(Types::CharacterName character);
// Registers one scene per playable character (safe to call more than once).
void RegisterCharacterPickScenes();

}  // namespace Content
