/*
 * Compares for equality: with 3 authored, the prop goes at 3 runs but stays at 2 or 4.
 */
#include "game/world/Props/SpSessionToggle.h"

#include "engine/core/World.h"
#include "game/core/Core/GameState.h"

namespace Props {

void SpSessionToggle::OnEnable() {
    const Core::GameState* gameState = Core::GameState::Current();
    // No GameState counts as zero runs.
    const int runs = gameState ? gameState->SpSessionsCount() : 0;
    if (runs == DisableOnSpSessionCount) Engine::Destroy(&gameObject());
}

}  // namespace Props
