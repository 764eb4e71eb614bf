#include "game/online/External/LeaderboardController.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Json.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Common/Timestamp.h"

namespace External {

void LeaderboardController::Awake() { BecomeCurrent(); }

void LeaderboardController::InitLeaderboard(std::shared_ptr<OperationStatus> status) {
    Engine::Log::Info("Leaderboard: no cloud database in this build; there is no board");
    // A failed load: no board, remembered as of now.
    score.hasLeaderboard = false;
    score.timestamp = Common::Timestamp::Get();
    if (status) status->success = false;
}

void LeaderboardController::ProcessScore(int room, int64_t timestamp, std::function<void(bool)> handle) {
    (void)room;
    (void)timestamp;
    AnswerLater(std::move(handle), false);
}

void LeaderboardController::UploadScoreWithEntry(const std::string& username, int room,
                                                 std::function<void(bool)> callback) {
    (void)username;
    (void)room;
    AnswerLater(std::move(callback), false);
}

std::vector<LeaderboardController::Entry> LeaderboardController::GetLeaderboard() const {
    const std::string today = Common::Timestamp::GetDateString();
    std::vector<Entry> board;
    // An entry whose date is not exactly today's text, a malformed one included, is not today's.
    std::copy_if(score.list.begin(), score.list.end(), std::back_inserter(board),
                 [&today](const Entry& e) { return e.date == today; });
    std::stable_sort(board.begin(), board.end(), [](const Entry& a, const Entry& b) { return a.place < b.place; });
    return board;
}

std::vector<LeaderboardController::Entry> LeaderboardController::GetLeaderBoardWithEntry(const std::string& username,
                                                                                         int room) const {
    std::vector<Entry> board = GetLeaderboard();
    const auto at = std::find_if(board.begin(), board.end(), [room](const Entry& e) { return e.room <= room; });
    Entry entry{0, Common::Timestamp::GetDateString(), username, room};
    if (at == board.end()) {
        entry.place = static_cast<int32_t>(board.size()) + 1;
        board.push_back(std::move(entry));
        return board;
    }
    const auto index = at - board.begin();
    entry.place = static_cast<int32_t>(index) + 1;
    board.insert(at, std::move(entry));
    for (auto later = board.begin() + index + 1; later != board.end(); ++later) ++later->place;
    if (board.size() > 5) board.resize(5);
    return board;
}

bool LeaderboardController::IsScoreInTop(int room) const {
    const std::vector<Entry> board = GetLeaderboard();
    if (board.size() < 5) return true;
    return std::any_of(board.begin(), board.end(), [room](const Entry& e) { return e.room <= room; });
}

std::string LeaderboardController::ToJson(const std::vector<Entry>& list) {
    Engine::Json::Value array = Engine::Json::Value::Array();
    for (const Entry& e : list) {
        Engine::Json::Value item = Engine::Json::Value::Object();
        item["place"] = e.place;
        item["date"] = e.date;
        item["username"] = e.username;
        item["room"] = e.room;
        array.Push(std::move(item));
    }
    return Engine::Json::ToText(array);
}

void LeaderboardController::AnswerLater(std::function<void(bool)> callback, bool value) {
    if (!callback) return;
    if (!isActiveAndEnabled()) {
        // A routine could never run here; answer now so the caller still hears exactly once.
        callback(value);
        return;
    }
    StartRoutine(Common::Coroutines::AfterFrame([callback = std::move(callback), value] { callback(value); }));
}

}  // namespace External
