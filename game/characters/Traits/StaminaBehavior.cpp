/*
 * Adds up one stamina rate per tick from the movement, the jump, slows and boosts, and applies it
 * to the state access. A jump event only raises a flag, which Rate reads and RunnerUpdate clears
 * afterwards, so several jumps within one tick cost as much as one.
 */
#include "game/characters/Traits/StaminaBehavior.h"

#include <algorithm>

#include "game/characters/Traits/FallBehavior.h"
#include "game/characters/Traits/MoveBehavior.h"
#include "game/characters/Traits/SpeedBehavior.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Traits {

using Attributes::CharactersAttributes;

void StaminaBehavior::OnEnable() { Core::EventEmitter::OnJump.Add(this, &StaminaBehavior::HandleJump); }

void StaminaBehavior::OnDisable() { Core::EventEmitter::OnJump.Remove(this, &StaminaBehavior::HandleJump); }

void StaminaBehavior::HandleJump() { _hasJump = true; }

float StaminaBehavior::Rate() const {
    if (!StateBehavior) return 0;
    const bool fallen = FallBehavior && FallBehavior->HasFallen;
    const Types::State state = StateBehavior->GetState();
    // Nothing changes in these cases: horse milk gives nothing back and a jump costs nothing.
    if (fallen || StateBehavior->GetIsDowned() || state == Types::State::Lobby) return 0;

    const Core::GameState* game = Core::GameState::Current();
    const bool isEg = game && game->Character == Types::CharacterName::Eg;
    // Costs and gains are all added, so the sign lies in the constants. Several slows cost no more
    // than one.
    float rate = game && game->SlowDebuffActive > 0 ? CharactersAttributes::STAMINA_CONS : 0.0f;
    if (game && game->HorseMilkActive > 0) rate += CharactersAttributes::STAMINA_REST * 2;
    if (_hasJump) rate += CharactersAttributes::JUMP_CONS;

    const bool moving = MoveBehavior && MoveBehavior->InputMovement.Magnitude() > 0;
    const bool grounded = MoveBehavior && MoveBehavior->IsGrounded();
    const bool working = std::find(STAMINA_STATES.begin(), STAMINA_STATES.end(), state) != STAMINA_STATES.end();
    // Without a MoveBehavior the character counts as standing still and recovers. Eg also recovers
    // on the move, but only on the ground, in a tick without a jump and in the listed states.
    if (!moving || (isEg && !_hasJump && grounded && working)) rate += CharactersAttributes::STAMINA_REST;

    // The toggle alone costs nothing while standing.
    if (moving && StateBehavior->GetIsRunning()) {
        rate += CharactersAttributes::STAMINA_CONS;
        if (isEg) rate += CharactersAttributes::STAMINA_CONS;
        if (SpeedBehavior && SpeedBehavior->AccelerationTime > 0) {
            const float share =
                std::clamp(SpeedBehavior->AccelerationTime / SpeedBehavior->FullAccelerationTime, 0.0f, 1.0f);
            // Comes on top of the ordinary running cost and follows the speed boost: with a boost
            // of 8 and half the dash left it adds 4.5 times STAMINA_CONS.
            rate += CharactersAttributes::STAMINA_CONS * ((SpeedBehavior->AccelerationBoost - 1) * share + 1);
        }
    }
    return rate;
}

void StaminaBehavior::RunnerUpdate(float deltaTime) {
    if (StateBehavior) {
        const float stamina = StateBehavior->GetStamina() + Rate() * deltaTime;
        StateBehavior->SetStamina(std::clamp(stamina, 0.0f, CharactersAttributes::MAX_STAMINA));
    }
    // Cleared even without a state access, so an old jump is not charged later.
    _hasJump = false;
}

}  // namespace Traits
