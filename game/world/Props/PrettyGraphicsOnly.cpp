/*
 * Checks the setting only on enabling, so a later change leaves props that are already enabled in
 * place.
 */
#include "game/world/Props/PrettyGraphicsOnly.h"

#include "engine/core/World.h"
#include "game/core/Core/GameState.h"

namespace Props {

void PrettyGraphicsOnly::OnEnable() {
    const Core::GameState* gameState = Core::GameState::Current();
    if (gameState && !gameState->IsPrettyGraphics()) Engine::Destroy(&gameObject());
}

}  // namespace Props
