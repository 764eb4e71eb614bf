// The daily leaderboard child's rules, recomputed by the services for every write: a new board is
// taken only when it is exactly the stored board (that day's entries, ordered by place) with one
// entry of the writer inserted as the game inserts it, and the result is still a top five.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Services {

struct BoardEntry {
    int place = 0;
    std::string date;  // "yyyy-MM-dd", UTC
    std::string username;
    int room = 0;  // floor reached, from 1
    bool operator==(const BoardEntry&) const = default;
};

inline constexpr std::size_t BOARD_SIZE = 5;

// The stored child read as the game reads it: a list of records with "place", "date",
// "username" and "room". Anything else reads as an empty board.
std::vector<BoardEntry> ReadStoredBoard(const std::string& json);
// The board `board` (ordered by place, one day's) with {username, room} inserted on `date`: above
// the first entry whose floor is not higher, later places moved down and the list cut to five;
// past the end when no entry is lower (not cut).
std::vector<BoardEntry> InsertEntry(std::vector<BoardEntry> board, const std::string& username, int room,
                                    const std::string& date);
// The entries of `date` in order of place (equal places keep their stored order).
std::vector<BoardEntry> BoardOfDay(const std::vector<BoardEntry>& stored, const std::string& date);
// The UTC date of Unix seconds `seconds`, "yyyy-MM-dd".
std::string UtcDate(std::int64_t seconds);
// Compact JSON text of the board in the stored form.
std::string BoardText(const std::vector<BoardEntry>& board);

struct BoardVerdict {
    int status = 200;     // 200 to store; 403 or 422 refuses
    std::string message;  // why it was refused
    std::string json;     // what to store when taken
};

// Judges `proposed` (the write's body) against the stored child, for a writer signed in as
// `playerName`, at Unix time `now`. Near midnight the day just begun and the day just ended are
// both accepted, so a device whose clock is a few minutes off is not refused.
BoardVerdict JudgeBoardWrite(const std::string& storedJson, const nlohmann::ordered_json& proposed,
                             const std::string& playerName, std::int64_t now);

}  // namespace Services
