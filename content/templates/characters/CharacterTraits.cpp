#include "content/templates/characters/CharacterTraits.h"

#include "game/characters/Traits/AttackedBehavior.h"
#include "game/characters/Traits/BeingSmallBehavior.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/ContainerBehavior.h"
#include "game/characters/Traits/CounterBehavior.h"
#include "game/characters/Traits/ElevatorBehavior.h"
#include "game/characters/Traits/FreezeBehavior.h"
#include "game/characters/Traits/IntelligenceListenBehavior.h"
#include "game/characters/Traits/InteractBehavior.h"
#include "game/characters/Traits/NameBehavior.h"
#include "game/characters/Traits/PointerBehavior.h"
#include "game/characters/Traits/RegisterBehavior.h"
#include "game/characters/Traits/SeenBehavior.h"
#include "game/characters/Traits/SpStateBehavior.h"
#include "game/characters/Traits/SuckBehavior.h"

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

// What ties the character to the world: interactables, attacks, sightings, TVs, the cold, the
// elevator, containers and the being-small card. Runner traits go at the end of the runner's list.
void AddWorldTraits(Engine::GameObject& character, Types::CharacterName name, CharacterTraits& traits) {
    auto* interact = character.AddComponent<Traits::InteractBehavior>();
    interact->StateBehavior = traits.State;
    auto* seen = character.AddComponent<Traits::SeenBehavior>();
    seen->StateBehavior = traits.State;
    auto* attacked = character.AddComponent<Traits::AttackedBehavior>();
    attacked->StateBehavior = traits.State;
    attacked->Seen = seen;
    auto* listen = character.AddComponent<Traits::IntelligenceListenBehavior>();
    listen->MinValue = 1;
    listen->MaxValue = 4;
    character.AddComponent<Traits::FreezeBehavior>();
    character.AddComponent<Traits::ContainerBehavior>();
    character.AddComponent<Traits::CounterBehavior>();
    character.AddComponent<Traits::ElevatorBehavior>();
    character.AddComponent<Traits::BeingSmallBehavior>();
    if (name == Types::CharacterName::Suk) character.AddComponent<Traits::SuckBehavior>();
    traits.Runner->Behaviors.emplace_back(interact);
    traits.Runner->Behaviors.emplace_back(seen);
    traits.Runner->Behaviors.emplace_back(listen);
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
    AddWorldTraits(character, name, traits);
    return traits;
}

}  // namespace Content
