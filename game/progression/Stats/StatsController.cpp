/*
 * Keeps no data of its own: each call looks up the current GameState and works on its Stats map.
 */
#include "game/progression/Stats/StatsController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/Core/GameState.h"

namespace Stats {

int StatsController::Get(Types::Stats key) {
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return 0;
    // A find, so that reading an absent key does not add it.
    const auto found = game->Stats.find(key);
    return found == game->Stats.end() ? 0 : found->second;
}

void StatsController::Inc(Types::Stats key, int value) {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    int& stored = game->Stats[key];
    // Summed in 64 bits so the clamp sees the true result: 2147483647 + 1 is stored as 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(stored) + value;
    stored = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void StatsController::Set(Types::Stats key, int value) {
    if (Core::GameState* game = Core::GameState::Current()) game->Stats[key] = value;
}

}  // namespace Stats
