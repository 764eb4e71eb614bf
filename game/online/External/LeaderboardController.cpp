#include "game/online/External/LeaderboardController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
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
