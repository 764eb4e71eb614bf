/*
 * Keeps the last leaderboard answer in the saved profile as three values: a timestamp, a flag for
 * whether a board existed, and the list as JSON text. Loading reads all three and turns the copy
 * down if one does not read, if it is too old, or if the flag promises a list that is not there.
 * Saving writes the same three values, then asks the store whether anything is left unsaved.
 */
#include "game/online/External/LeaderboardPrefCache.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/PersistenceController.h"

namespace External {

using Core::PersistenceController;
using Types::Store;

LeaderboardPrefCache::Leaderboard LeaderboardPrefCache::LoadScore(OperationStatus& status) {
    status.success = false;
    Engine::Result<int64_t> stamp =
        PersistenceController::ReadInt(Store::LeaderboardTimestamp, 0, INT64_MIN, INT64_MAX);
    Engine::Result<bool> flag = PersistenceController::ReadBool(Store::HasLeaderboard, false);
    auto list = PersistenceController::LoadObj<std::vector<Entry>>(Store::Leaderboard, [](std::string_view text) {
        Engine::Result<Engine::Json::Value> parsed = Engine::Json::Parse(text);
        if (!parsed.IsOk()) return Engine::Result<std::vector<Entry>>::Failure(parsed.Error());
        return LeaderboardController::FromValue(parsed.Value());
    });
    if (!stamp.IsOk() || !flag.IsOk() || !list.IsOk()) {
        Engine::Log::Warning("Leaderboard: the kept copy does not read; asking the database");
        return {};
    }
    const int64_t timestamp = stamp.Value();
    // A stamp of 10000 is still served at 13600, since 3600 is not over the limit, and is turned
    // down at 13601.
    if (Common::Timestamp::Get() - timestamp > LEADERBOARD_TTL) return {};
    // A remembered absence is a successful answer, which lets the caller tell it from a miss.
    if (!flag.Value()) {
        status.success = true;
        return Leaderboard{{}, false, timestamp};
    }
    if (!list.Value().has_value()) return {};
    status.success = true;
    return Leaderboard{std::move(*list.Value()), true, timestamp};
}

void LeaderboardPrefCache::SaveScore(const Leaderboard& score, OperationStatus& status) {
    if (!PersistenceController::IsOpen()) {
        status.success = false;
        return;
    }
    PersistenceController::SaveInt(Store::LeaderboardTimestamp, score.timestamp);
    PersistenceController::SaveText(Store::Leaderboard, LeaderboardController::ToJson(score.list));
    PersistenceController::SaveBool(Store::HasLeaderboard, score.hasLeaderboard);
    Engine::PreferenceStore* store = PersistenceController::Preferences();
    // The save calls give no result here, so a failure shows only as changes still pending; a null
    // store also counts as failure.
    status.success = store && !store->HasUnsavedChanges();
}

}  // namespace External
