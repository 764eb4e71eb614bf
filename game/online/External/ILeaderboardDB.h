// The leaderboard's remote store, as the leaderboard service reaches it (LeaderboardCloudDB keeps
// it in the cloud database; tests put their own in its place). Each operation is a routine that the
// caller awaits; it sets its status before it ends and ends within its own time limit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/online/External/LeaderboardController.h"

namespace External {

class ILeaderboardDB : public Engine::Component {
public:
    using Entry = LeaderboardController::Entry;
    using Leaderboard = LeaderboardController::Leaderboard;
    using OperationStatus = LeaderboardController::OperationStatus;
    // The board to store, made from the board stored now (of any date) and the name the run is
    // stored under.
    using Change = std::function<std::vector<Entry>(const std::vector<Entry>& stored, const std::string& name)>;

    // Fills `leaderboard` on success; leaves it as it was on failure.
    virtual Engine::Routine LoadScore(std::shared_ptr<Leaderboard> leaderboard,
                                      std::shared_ptr<OperationStatus> status) = 0;
    // Stores `change` applied to the board as stored when it is written (applied again should the
    // board change meanwhile), the run under `username`; on success `leaderboard` holds the board
    // stored. Nothing is stored on failure.
    virtual Engine::Routine SaveScore(std::shared_ptr<Leaderboard> leaderboard, std::string username, Change change,
                                      std::shared_ptr<OperationStatus> status) = 0;
};

}  // namespace External
