/*
 * Forwards to the two registrations in turn and keeps no state of its own.
 */
#include "game/characters/Register.h"

#include "game/characters/Skins/CoreServices.h"
#include "game/characters/Traits/CharacterTrace.h"

namespace Game {

void RegisterCharacters() {
    Skins::CoreServices::Register();
    Traits::RegisterCharacterTrace();
}

}  // namespace Game
