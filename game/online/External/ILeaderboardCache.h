// The leaderboard's local copy, as the leaderboard service reaches it (LeaderboardPrefCache keeps
// it in the saved profile; tests put their own in its place).
#pragma once

#include "engine/core/Component.h"
#include "game/online/External/LeaderboardController.h"

namespace External {

class ILeaderboardCache : public Engine::Component {
public:
    using Entry = LeaderboardController::Entry;
    using Leaderboard = LeaderboardController::Leaderboard;
    using OperationStatus = LeaderboardController::OperationStatus;

    // The copy when it can be trusted (status.success); otherwise an empty board.
    virtual Leaderboard LoadScore(OperationStatus& status) = 0;
    virtual void SaveScore(const Leaderboard& score, OperationStatus& status) = 0;
};

}  // namespace External
