/*
 * Keeps the map in memory and lets a new one in only after CheckMap accepts it.
 */
#include "game/world/Level/SpGeneratorState.h"

#include "engine/core/Log.h"
#include "game/world/Level/Generator.h"

namespace Level {

void SpGeneratorState::SetMap(const std::vector<int>& value) {
    Engine::Status check = CheckMap(value);
    if (!check.IsOk()) {
        Engine::Log::Error("SpGeneratorState on '" + name() + "': " + check.Error() +
                           "; the map is refused and the held one kept");
        return;
    }
    _map = value;
}

// Unlike ClearMap, leaves a full square of zeros: a side of 4 would give 16 cells.
void SpGeneratorState::ResetMap() { _map.assign(static_cast<size_t>(Generator::MAP_SIZE) * Generator::MAP_SIZE, 0); }

}  // namespace Level
