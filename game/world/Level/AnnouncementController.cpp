/*
 * Reads and writes the announced themes through the current GameState, keyed by the enum value's
 * name, so renaming a value in Types::Rooms makes its theme count as unannounced again.
 */
#include "game/world/Level/AnnouncementController.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "game/core/Core/GameState.h"

namespace Level {

bool AnnouncementController::IsRoomAnnounced(Types::Rooms room) {
    const Core::GameState* gameState = Core::GameState::Current();
    // Only the presence of the key counts; the stored value is not read.
    return gameState && gameState->RoomAnnounced.contains(std::string(Engine::ToString(room)));
}

void AnnouncementController::SetRoomAnnounced(Types::Rooms room) {
    Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) return;
    gameState->RoomAnnounced[std::string(Engine::ToString(room))] = true;
    gameState->SetRoomAnnounced(gameState->RoomAnnounced);
}

}  // namespace Level
