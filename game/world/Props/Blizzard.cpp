/*
 * Listens for state changes while enabled and refreshes the run's blizzard flag from its cards.
 */
#include "game/world/Props/Blizzard.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Cards/CardsModifiers.h"

namespace Props {

void Blizzard::OnEnable() { Core::EventEmitter::OnStateChange.Add(this, &Blizzard::HandleStateChange); }

void Blizzard::OnDisable() { Core::EventEmitter::OnStateChange.Remove(this, &Blizzard::HandleStateChange); }

void Blizzard::HandleStateChange(Types::State state) {
    Core::GameState* gameState = Core::GameState::Current();
    if (state != Types::State::Play || !gameState) return;
    // Assigned either way, so a stack that no longer holds the card clears the flag on the next
    // Play.
    gameState->BlizzardActive = Cards::CardsModifiers::HasCard(gameState->StackCards, Types::Cards::Blizzard);
}

}  // namespace Props
