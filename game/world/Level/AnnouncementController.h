// Which room themes the player has already had announced: kept in the saved profile, so each theme is
// announced once per profile, the first time one of its floors is reached.
#pragma once

#include "game/core/Types/Rooms.h"

namespace Level {

class AnnouncementController {
public:
    AnnouncementController() = delete;

    // Whether GameState::RoomAnnounced holds the theme's name; false while there is no GameState.
    static bool IsRoomAnnounced(Types::Rooms room);
    // Adds the theme's name with true and saves the map at once.
    static void SetRoomAnnounced(Types::Rooms room);
};

}  // namespace Level
