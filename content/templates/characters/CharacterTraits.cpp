#include "content/templates/characters/CharacterTraits.h"

#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/NameBehavior.h"
#include "game/characters/Traits/PointerBehavior.h"
#include "game/characters/Traits/RegisterBehavior.h"
#include "game/characters/Traits/SpStateBehavior.h"

namespace Content {

namespace {

Engine::Component* AddOwnState(Engine::GameObject& character, Types::CharacterName name) {
    using Types::CharacterName;
    switch (name) {
        case CharacterName::Ballie:
            return character.AddComponent<Traits::SpBallStateBehavior>();
        case CharacterName::Chordy:
            return character.AddComponent<Traits::SpChordyStateBehavior>();
        case CharacterName::Razzy:
            return character.AddComponent<Traits::SpRazzyStateBehavior>();
        case CharacterName::Sam:
            return character.AddComponent<Traits::SpSamStateBehavior>();
        case CharacterName::Ssanik:
            return character.AddComponent<Traits::SpSsanikStateBehavior>();
        default:
            return nullptr;
    }
}

}  // namespace

CharacterTraits AddCharacterTraits(Engine::GameObject& character, Types::CharacterName name) {
    character.SetTag("Player");
    CharacterTraits traits;
    traits.State = character.AddComponent<Traits::SpStateBehavior>();
    traits.OwnState = AddOwnState(character, name);
    traits.Runner = character.AddComponent<Common::SpRunner>();
    character.AddComponent<Traits::NameBehavior>()->CharacterName = name;
    character.AddComponent<Traits::PointerBehavior>()->StateBehavior = traits.State;
    character.AddComponent<Traits::RegisterBehavior>();
    traits.Toggle = character.AddComponent<Traits::ToggleBehavior>();
    return traits;
}

}  // namespace Content
