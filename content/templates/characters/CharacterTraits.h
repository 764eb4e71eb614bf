// The parts every player character carries, added to its template in one place: the state access
// (and the character's own state where it has one), the runner, its name and its registrations.
// The character's traits are then added after these, each runner trait appended to Runner in the
// order it must tick.
#pragma once

#include "engine/core/GameObject.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/characters/Traits/ToggleBehavior.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Types/CharacterName.h"

namespace Content {

struct CharacterTraits {
    Traits::IStateBehavior* State = nullptr;
    // The per-character state of Ballie, Chordy, Razzy, Sam and Ssanik; null for the others.
    Engine::Component* OwnState = nullptr;
    Common::SpRunner* Runner = nullptr;
    Traits::ToggleBehavior* Toggle = nullptr;
};

// Tags the object "Player" and adds the single-player forms.
CharacterTraits AddCharacterTraits(Engine::GameObject& character, Types::CharacterName name);

}  // namespace Content
