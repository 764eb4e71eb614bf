/*
 * Adds and removes characters in three registries as their components come and go. PointerBehavior
 * lists an object as controlled only if its state behaviour grants access; RegisterBehavior lists
 * it as live between enabling and disabling, and in the current CharactersRegistry from Start
 * until destruction.
 */
#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/characters/Traits/PointerBehavior.h"
#include "game/characters/Traits/RegisterBehavior.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"

namespace Traits {

void PointerBehavior::OnEnable() {
    // A state reference that is not alive yet cannot be asked for access, so the decision is put
    // off to Start.
    _waitingForState = !StateBehavior.IsAlive();
    if (!_waitingForState && StateBehavior->HasAccess()) Registries::ControlledCharacterRegistry::Add(&gameObject());
}

void PointerBehavior::Start() {
    if (!_waitingForState) return;
    _waitingForState = false;
    if (StateBehavior.IsAlive() && StateBehavior->HasAccess()) {
        Registries::ControlledCharacterRegistry::Add(&gameObject());
    }
}

void PointerBehavior::OnDisable() {
    _waitingForState = false;
    Registries::ControlledCharacterRegistry::RemoveDirect(&gameObject());
}

void RegisterBehavior::OnEnable() { Registries::LiveCharactersRegistry::Add(&gameObject()); }

void RegisterBehavior::Start() {
    Engine::Ref<Registries::CharactersRegistry>& registry = Registries::CharactersRegistry::Current();
    if (registry.IsAlive()) registry->Characters.emplace_back(&gameObject());
}

void RegisterBehavior::OnDisable() { Registries::LiveCharactersRegistry::RemoveDirect(&gameObject()); }

void RegisterBehavior::OnDestroy() {
    Engine::Ref<Registries::CharactersRegistry>& registry = Registries::CharactersRegistry::Current();
    if (!registry.IsAlive()) return;
    auto& characters = registry->Characters;
    // The entry may be absent, as Start adds none when no registry is alive, so the search result
    // is checked before erasing.
    auto it = std::find(characters.begin(), characters.end(), Engine::Ref<Engine::GameObject>(&gameObject()));
    if (it != characters.end()) characters.erase(it);
}

}  // namespace Traits
