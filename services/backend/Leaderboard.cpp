/*
 * Checks a proposed leaderboard by replaying the insertion instead of taking its places as given.
 * JudgeBoardWrite reads the stored text, picks out one day's entries, inserts a candidate entry
 * again with InsertEntry and accepts the write when the result equals the proposal member for
 * member. The proposal is read strictly, while unreadable stored text counts as an empty board. No
 * state is kept between calls: the caller supplies the stored text and the time.
 */
#include "services/backend/Leaderboard.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <optional>

#include "services/backend/Text.h"

namespace Services {
namespace {

// How far from midnight a device's date may still be the other day's.
constexpr std::int64_t CLOCK_SLACK_SECONDS = 10 * 60;

// Checks the shape alone, so "2024-13-45" passes here. Such a date still cannot reach the board,
// because the replayed board holds entries of one real day and must equal the proposal.
bool IsDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// The parser keeps non-negative numbers as unsigned, and reading a huge one as signed would wrap
// it into a negative, so the two kinds are ranged apart. 2147483648 gives nullopt, and so does
// 1.0, which is a float.
std::optional<int> Int32(const nlohmann::ordered_json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

// One entry with exactly the four members (in any order: the board is stored in its own order).
std::optional<BoardEntry> StrictEntry(const nlohmann::ordered_json& item) {
    // Four members in total, together with the four names found below, leave no room for an extra
    // one.
    if (!item.is_object() || item.size() != 4) return std::nullopt;
    for (const char* key : {"place", "date", "username", "room"}) {
        if (!item.contains(key)) return std::nullopt;
    }
    const auto place = Int32(item["place"]);
    const auto room = Int32(item["room"]);
    if (!place || !room || !item["date"].is_string() || !item["username"].is_string()) return std::nullopt;
    return BoardEntry{*place, item["date"].get<std::string>(), item["username"].get<std::string>(), *room};
}

}  // namespace

// One bad record empties the whole result instead of being skipped, since a board with a hole
// would no longer have consistent places. Extra members are ignored here, unlike in StrictEntry.
std::vector<BoardEntry> ReadStoredBoard(const std::string& json) {
    const auto value = nlohmann::json::parse(json, nullptr, false);
    if (value.is_discarded() || !value.is_array()) return {};
    std::vector<BoardEntry> board;
    for (const auto& item : value) {
        if (!item.is_object()) return {};
        const auto place = item.find("place");
        const auto date = item.find("date");
        const auto username = item.find("username");
        const auto room = item.find("room");
        if (place == item.end() || date == item.end() || username == item.end() || room == item.end()) return {};
        const auto placeNumber = Int32(*place);
        const auto roomNumber = Int32(*room);
        if (!placeNumber || !roomNumber || !date->is_string() || !username->is_string()) return {};
        board.push_back({*placeNumber, date->get<std::string>(), username->get<std::string>(), *roomNumber});
    }
    return board;
}

std::vector<BoardEntry> BoardOfDay(const std::vector<BoardEntry>& stored, const std::string& date) {
    std::vector<BoardEntry> day;
    for (const BoardEntry& entry : stored) {
        if (entry.date == date) day.push_back(entry);
    }
    std::stable_sort(day.begin(), day.end(),
                     [](const BoardEntry& a, const BoardEntry& b) { return a.place < b.place; });
    return day;
}

std::vector<BoardEntry> InsertEntry(std::vector<BoardEntry> board, const std::string& username, int room,
                                    const std::string& date) {
    // An equal floor counts as not higher, so the newer run goes above it. Floors 9, 7, 7, 3 with
    // a new 7 give index 1 and place 2, and the entries after it move to places 3, 4 and 5.
    const auto at = std::find_if(board.begin(), board.end(), [&](const BoardEntry& e) { return e.room <= room; });
    if (at == board.end()) {
        board.push_back({static_cast<int>(board.size()) + 1, date, username, room});
        return board;
    }
    const auto index = at - board.begin();
    auto inserted = board.insert(at, {static_cast<int>(index) + 1, date, username, room});
    for (auto it = inserted + 1; it != board.end(); ++it) ++it->place;
    if (board.size() > BOARD_SIZE) board.resize(BOARD_SIZE);
    return board;
}

std::string UtcDate(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // Ten characters and the terminator fit.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

std::string BoardText(const std::vector<BoardEntry>& board) {
    // The ordered type writes members in the order they are set below; the plain json type would
    // sort them by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const BoardEntry& entry : board) {
        nlohmann::ordered_json item;
        item["place"] = entry.place;
        item["date"] = entry.date;
        item["username"] = entry.username;
        item["room"] = entry.room;
        list.push_back(std::move(item));
    }
    return list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The proposal does not say which entry is new, so each one of the right day is tried as the
// inserted one. The shape is checked first, then the size, then the replay.
BoardVerdict JudgeBoardWrite(const std::string& storedJson, const nlohmann::ordered_json& proposed,
                             const std::string& playerName, std::int64_t now) {
    const auto refuse = [](int status, std::string message) { return BoardVerdict{status, std::move(message), {}}; };
    if (!proposed.is_array()) return refuse(422, "the board must be a list of entries");
    std::vector<BoardEntry> board;
    for (const auto& item : proposed) {
        auto entry = StrictEntry(item);
        if (!entry || !IsDate(entry->date)) {
            return refuse(
                422, "each entry must be {\"place\",\"date\":\"yyyy-MM-dd\",\"username\",\"room\"} and nothing more");
        }
        if (std::string problem = NameProblem(entry->username); !problem.empty()) {
            return refuse(422, problem + " (a name on the board is 1 to " + std::to_string(MAX_NAME_CODE_POINTS) +
                                   " characters, none of them a control character)");
        }
        board.push_back(std::move(*entry));
    }
    if (board.size() > BOARD_SIZE) return refuse(422, "the board keeps the top five only");

    // At 00:04 UTC this holds today and yesterday, at 23:55 today and tomorrow, and at noon today
    // alone. The current day stays first.
    std::vector<std::string> days = {UtcDate(now)};
    if (UtcDate(now - CLOCK_SLACK_SECONDS) != days[0]) days.push_back(UtcDate(now - CLOCK_SLACK_SECONDS));
    if (UtcDate(now + CLOCK_SLACK_SECONDS) != days[0]) days.push_back(UtcDate(now + CLOCK_SLACK_SECONDS));
    const std::vector<BoardEntry> stored = ReadStoredBoard(storedJson);
    for (const std::string& day : days) {
        const std::vector<BoardEntry> today = BoardOfDay(stored, day);
        for (const BoardEntry& entry : board) {
            if (entry.date != day || entry.room < 1) continue;
            // With floors 9 and 5 stored and 9, 7, 5 proposed, inserting the 7 reproduces the
            // proposal, while inserting the 9 or the 5 does not.
            if (InsertEntry(today, entry.username, entry.room, day) != board) continue;
            // Compared only after the replay matched, so a well-formed board under another name
            // gets 403 and not the general 422.
            if (entry.username != playerName) {
                return refuse(403, "the new entry must carry the name you signed in with");
            }
            return BoardVerdict{200, {}, BoardText(board)};
        }
    }
    return refuse(422,
                  "the board must be the stored board of today with one entry inserted by place (read it again, "
                  "insert the run and write it back)");
}

}  // namespace Services
