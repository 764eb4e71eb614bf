/*
 * Writes RoomIndex plus one, so index 0 reads as floor 1. Start gives the label its first text
 * without waiting for an event, and the floor event refreshes it while enabled.
 */
#include "game/world/Vexlos/FloorDisplay.h"

#include <string>

#include "engine/render/TextLabel.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Vexlos {

void FloorDisplay::Start() { Refresh(); }

void FloorDisplay::OnEnable() { Core::EventEmitter::OnFloorChanged.Add(this, &FloorDisplay::Refresh); }

void FloorDisplay::OnDisable() { Core::EventEmitter::OnFloorChanged.Remove(this, &FloorDisplay::Refresh); }

void FloorDisplay::Refresh() {
    const Core::GameState* game = Core::GameState::Current();
    if (TextEl && game) TextEl->SetText(std::to_string(game->RoomIndex + 1));
}

}  // namespace Vexlos
