/*
 * Turns the day's board into a fixed set of row slots: BoardToShow chooses the list, ByPlace sorts
 * its entries into slots, and IsRun tells whether a slot holds the run not yet uploaded. ByPlace
 * returns pointers into the vector it is given, so the caller must keep that vector alive and
 * unchanged while it reads the rows.
 */
#include "game/screens/UIComponents/LeaderboardRows.h"

#include <string>

#include "game/core/Core/IAnalytics.h"

namespace UIComponents::LeaderboardRows {

std::vector<Entry> BoardToShow(const External::LeaderboardController& board, const Core::GameState& game) {
    return game.HasSubmit ? board.GetLeaderboard() : board.GetLeaderBoardWithEntry(RUN_NAME, RunFloor(game));
}

std::array<const Entry*, ROW_COUNT> ByPlace(const std::vector<Entry>& board) {
    std::array<const Entry*, ROW_COUNT> rows{};
    bool logged = false;
    for (const Entry& entry : board) {
        // Place 1 goes to slot 0 and place 6 to slot 5; place 0 or 7 is skipped, and a place that
        // no entry holds leaves its slot null.
        if (entry.place < 1 || entry.place > static_cast<int32_t>(ROW_COUNT)) continue;
        const Entry*& slot = rows[static_cast<std::size_t>(entry.place - 1)];
        if (!slot) {
            slot = &entry;
        } else if (!logged) {
            logged = true;
            Core::IAnalytics::Current().LogStringEvent(
                "bad_leaderboard", "value",
                "{\"size\":" + std::to_string(board.size()) + ",\"place\":" + std::to_string(entry.place) + "}");
        }
    }
    return rows;
}

bool IsRun(const Entry* entry, const Core::GameState& game) {
    return entry && !game.HasSubmit && entry->username == RUN_NAME;
}

}  // namespace UIComponents::LeaderboardRows
