// Battle-pass levels from experience, and the room and mechanic unlocks they give.
//
// The level queries are complete. Granting a run's experience and converting an old profile come
// with the rest of the battle pass; until then those two leave the profile as it is.
#pragma once

#include "game/core/Types/BpMechanic.h"
#include "game/core/Types/BpRoomName.h"

namespace Battlepass {

class BattlepassController {
public:
    BattlepassController() = delete;

    // The largest level of the curve in force whose threshold is at most `exp`; 0 below the first
    // threshold (a negative value included).
    static int GetLevel(int exp);
    // GetLevel of the saved experience; 0 while there is no profile.
    static int GetLevel();

    // Adds the experience of the run just finished; for now nothing is granted.
    static void SetExp();
    // Once per profile, raises the experience to cover the rewards already owned; for now nothing.
    static void MigrateExp();

    // Whether the level reaches the first rooms-pass row of `room`. The lobby has no row: asking
    // for it is logged and answers false.
    static bool IsRoomUnlocked(Types::BpRoomName room);
    // Whether the level reaches the first reward row that unlocks `mechanic`.
    static bool IsMechanicUnlocked(Types::BpMechanic mechanic);
};

}  // namespace Battlepass
