/*
 * Destroys its object at Start when the authored mark differs from the game's mode; a missing
 * GameState counts as offline.
 */
#include "game/online/Multiplayer/MpToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Core/GameState.h"

namespace Multiplayer {

void MpToggle::Start() {
    const Core::GameState* game = Core::GameState::Current();
    const bool online = game && game->IsMultiplayer;
    if (IsMultiplayer != online) Engine::Destroy(&gameObject());
}

}  // namespace Multiplayer
