// The leaderboard's local copy in the saved profile: the last board read (or the absence of one),
// trusted for LEADERBOARD_TTL seconds after it was read.
#pragma once

#include <cstdint>

#include "game/online/External/ILeaderboardCache.h"

namespace External {

class LeaderboardPrefCache : public ILeaderboardCache {
public:
    static constexpr int64_t LEADERBOARD_TTL = 3600;

    // Within the hour: the board kept (success), or the remembered absence of one (success, no
    // board). Older, never written, or unreadable: an empty board without success.
    Leaderboard LoadScore(OperationStatus& status) override;
    // Every write flushed at once; status.success false when one failed.
    void SaveScore(const Leaderboard& score, OperationStatus& status) override;
};

}  // namespace External
