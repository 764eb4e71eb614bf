/*
 * Sets the projector's state once per enabling; a missing GameState counts as pretty graphics, and
 * a missing projector is skipped.
 */
#include "game/world/Props/ProjectorBehavior.h"

#include "engine/render/Projector.h"
#include "game/core/Core/GameState.h"

namespace Props {

void ProjectorBehavior::OnEnable() {
    if (!Projector) return;
    const Core::GameState* gameState = Core::GameState::Current();
    Projector->SetEnabled(!gameState || gameState->IsPrettyGraphics());
}

}  // namespace Props
