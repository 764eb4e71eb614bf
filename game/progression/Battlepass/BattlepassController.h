// Battle-pass levels from experience, and the room and mechanic unlocks they give.
//
//
// Experience is written only by SetExp (a finished run) and MigrateExp (an old profile, once);
// both go to the "progress" trace with the level change they make. Main thread only.
#pragma once

#include <utility>

#include "game/core/Types/BpMechanic.h"
#include "game/core/Types/BpRoomName.h"

namespace Core {
class GameState;
}

namespace Battlepass {

class BattlepassController {
public:
    BattlepassController() = delete;

    // The largest level of the curve in force whose threshold is at most `exp`; 0 below the first
    // threshold (a negative value included).
    static int GetLevel(int exp);
    // GetLevel of the saved experience; 0 while there is no profile.
    static int GetLevel();

    // The last level of the curve in force (11).
    static int GetLastLevel();
    // Progress within the current level: (experience gathered in it, its width); at the last
    // level both are that level's threshold, so a bar shows full.
    static std::pair<int, int> GetExpRange();

    // What the first runs of a profile grant, whatever they gathered.
    static constexpr int FIRST_RUNS_EXP = 50;
    static constexpr int MAX_RUN_EXP = 1'000'000'000;
    // The experience of a run: FIRST_RUNS_EXP while at most one run was started, else
    // (oil + 1.5 mind) x 1.1^floors in single precision, truncated, never below 0.
    static int RunExp(int sessions, int neuth, int mind, int floors);
    // Adds the experience of the run just finished (from the flushed run statistics) and logs
    // "level_gain" when the level differs from that of PrevExp.
    static void SetExp();
    // Once per profile: adds the threshold of the highest level among the owned characters (Suk
    // aside) and skins of the reward table, marks the profile migrated and logs "migrate_exp".
    static void MigrateExp();

    // Whether the level reaches the first rooms-pass row of `room`. The lobby has no row: asking
    // for it is logged and answers false.
    static bool IsRoomUnlocked(Types::BpRoomName room);
    // Whether the level reaches the first reward row that unlocks `mechanic`.
    static bool IsMechanicUnlocked(Types::BpMechanic mechanic);

private:
    static void AddExp(Core::GameState& gameState, int gain, const char* route);
};

}  // namespace Battlepass
