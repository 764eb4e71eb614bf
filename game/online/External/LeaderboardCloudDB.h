// The leaderboard's remote store: the child DB_NAME of the cloud database, one JSON array of the
// day's entries.
//
// Loads wait for the online services to answer (CloudController.InitDone) and read the child; the
// parse runs on a worker thread over its own copy of the value read. A child never written is an
// empty board; one that does not read as a board loads as no board. An upload signs in under the
// run's name, reads the child, applies the run to what it holds and writes it back on condition
// that nobody wrote in between; when someone did, it reads and applies again, up to MAX_ATTEMPTS
// times. Each operation ends within TIME_LIMIT seconds of real time, as a failure when the
// services have not answered by then.
#pragma once

#include <string>

#include "game/online/External/ILeaderboardDB.h"

namespace External {

class LeaderboardCloudDB : public ILeaderboardDB {
public:
    static constexpr double TIME_LIMIT = 10.0;
    static constexpr int MAX_ATTEMPTS = 8;
    // Entries up to which the board is read on the main thread (see LoadScore).
    static constexpr size_t INLINE_PARSE_ENTRIES = 64;

    // Authored: the child under the database root.
    std::string DB_NAME = "leaderboard";

    Engine::Routine LoadScore(std::shared_ptr<Leaderboard> leaderboard,
                              std::shared_ptr<OperationStatus> status) override;
    Engine::Routine SaveScore(std::shared_ptr<Leaderboard> leaderboard, std::string username, Change change,
                              std::shared_ptr<OperationStatus> status) override;

    // The board a value of the child holds (see above); timestamp now.
    static Leaderboard Parse(const Engine::Json::Value& value);
};

}  // namespace External
