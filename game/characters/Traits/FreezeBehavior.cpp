/*
 * Runs down the game's FreezeTime during a blizzard and sends a freeze attack on this character
 * when it reaches zero. Trigger contacts with the elevator and barrels only set flags. FixedUpdate
 * reads those flags to choose between refilling the time and spending it.
 */
#include "game/characters/Traits/FreezeBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Traits {

void FreezeBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (other.CompareTag("Elevator")) _inElevator = true;
    if (other.CompareTag("Barrel")) _nearFire = true;
}

void FreezeBehavior::OnTriggerExit(Engine::Collider& other) {
    if (other.CompareTag("Elevator")) _inElevator = false;
    if (other.CompareTag("Barrel")) _nearFire = false;
}

bool FreezeBehavior::PlayedHere() {
    // Looked up on first use and again if the reference dies; a character with no state component
    // counts as played here.
    if (!_state.IsAlive()) _state = GetComponent<IStateBehavior>();
    return !_state.IsAlive() || _state->HasAccess();
}

void FreezeBehavior::FixedUpdate() {
    Core::GameState* game = Core::GameState::Current();
    if (!game || !game->BlizzardActive || game->state != Types::State::Play || !PlayedHere()) return;
    constexpr float FULL = Attributes::CharactersAttributes::FREZE_TIME;
    // Shelter restores the full time at once, however short the visit.
    if (_inElevator || _nearFire) {
        game->FreezeTime = FULL;
        return;
    }
    game->FreezeTime -= Engine::Time::fixedDeltaTime();
    if (game->FreezeTime <= 0.0f) {
        game->FreezeTime = FULL;
        Core::EventEmitter::EmitAttack(-1, gameObject().GetInstanceID(), Types::AttackType::Freeze, 1);
    }
}

}  // namespace Traits
