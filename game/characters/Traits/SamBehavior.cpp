#include "game/characters/Traits/SamBehavior.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Traits {

using Core::EventEmitter;

void SamBehavior::OnEnable() {
    EventEmitter::OnHeartsUpdate.Add(this, &SamBehavior::ListenHeartsUpdate);
    ListenHeartsUpdate();
}

void SamBehavior::OnDisable() { EventEmitter::OnHeartsUpdate.Remove(this, &SamBehavior::ListenHeartsUpdate); }

// At no hearts left the run is ending: the modifiers keep what they were.
void SamBehavior::ListenHeartsUpdate() {
    Core::GameState* game = Core::GameState::Current();
    if (!game || !StateBehavior || !StateBehavior->HasAccess() || game->Hearts < 1 || game->Hearts > 3) return;
    game->SpeedMod = 3 - game->Hearts;
    game->TechMod = 3 - game->Hearts;
    EventEmitter::EmitModsUpdate();
}

}  // namespace Traits
