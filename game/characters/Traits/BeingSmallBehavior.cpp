/*
 * Sets the character's local scale whenever the state changes to Play while this is enabled,
 * depending on the BeingSmall card.
 */
#include "game/characters/Traits/BeingSmallBehavior.h"

#include "engine/core/GameObject.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Cards/CardsModifiers.h"

namespace Traits {

void BeingSmallBehavior::OnEnable() {
    Core::EventEmitter::OnStateChange.Add(this, &BeingSmallBehavior::HandleStateChange);
}

void BeingSmallBehavior::OnDisable() {
    Core::EventEmitter::OnStateChange.Remove(this, &BeingSmallBehavior::HandleStateChange);
}

void BeingSmallBehavior::HandleStateChange(Types::State state) {
    // Other states leave the scale alone, so a card gained during play shows at the next change to
    // Play.
    if (state != Types::State::Play) return;
    Core::GameState* game = Core::GameState::Current();
    // Without a current game the card counts as absent and the normal scale is used.
    const bool small = game && Cards::CardsModifiers::HasCard(game->StackCards, Types::Cards::BeingSmall);
    transform().SetLocalScale(small ? SmallScale : NormalScale);
}

}  // namespace Traits
