/*
 * Reads and writes the daily counters in the profile's map, keyed by the enum's name; Inc is built
 * on Get and Set.
 */
#include "game/progression/Daily/DailyCountersController.h"

#include <limits>
#include <string>

#include "engine/core/EnumNames.h"
#include "game/core/Core/GameState.h"

namespace Daily {

int DailyCountersController::Get(DailyCounter counter) {
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return 0;
    // Looked up with find, so that reading a counter never adds an entry.
    const auto found = game->DailyCounters.find(std::string(Engine::ToString(counter)));
    return found == game->DailyCounters.end() ? 0 : found->second;
}

void DailyCountersController::Inc(DailyCounter counter) {
    const int value = Get(counter);
    Set(counter, value == std::numeric_limits<int>::max() ? value : value + 1);
}

void DailyCountersController::Set(DailyCounter counter, int value) {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    game->DailyCounters[std::string(Engine::ToString(counter))] = value;
    // The edit above changes the map in place; passing it to the setter is what lets the change be
    // saved.
    game->SetDailyCounters(game->DailyCounters);
}

}  // namespace Daily
