// The six rows of today's board as the statistics and leaderboard screens fill them: which list is
// shown (the saved board after an upload, else the board with the run as "You") and which entry
// each row takes.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "game/core/Core/GameState.h"
#include "game/online/External/LeaderboardController.h"

namespace UIComponents::LeaderboardRows {

using Entry = External::LeaderboardController::Entry;

// The rows of the board, for places 1 to 6.
inline constexpr const char* ROWS[] = {"Place1", "Place2", "Place3", "Place4", "Place5", "CurrentPlace"};
inline constexpr std::size_t ROW_COUNT = std::size(ROWS);
// The name the run carries on the board until it is uploaded.
inline constexpr const char* RUN_NAME = "You";

// The floor the run ended on, counted from 1 as the board counts.
inline int RunFloor(const Core::GameState& game) { return game.RoomIndex + 1; }

// Today's board after an upload (or a declined one), else today's board with the run inserted.
std::vector<Entry> BoardToShow(const External::LeaderboardController& board, const Core::GameState& game);

// The entry of each row: the first of the list with that place. A place met twice means the
// board was written wrong somewhere: logged once per call as "bad_leaderboard" with the board's
// size and the place repeated (other players' names stay out of analytics).
std::array<const Entry*, ROW_COUNT> ByPlace(const std::vector<Entry>& board);

// Whether the run is the row's entry before it is uploaded: that row is lit.
bool IsRun(const Entry* entry, const Core::GameState& game);

}  // namespace UIComponents::LeaderboardRows
