/*
 * Narrows the inherited state check to Play; without a current GameState the theft cannot strike.
 */
#include "game/characters/AlteredTraits/OilAttackBehavior.h"

#include "game/core/Core/GameState.h"

namespace AlteredTraits {

bool OilAttackBehavior::StateAllows() const {
    const Core::GameState* state = Core::GameState::Current();
    return state && state->state == Types::State::Play;
}

}  // namespace AlteredTraits
