/*
 * Decides whether a floor map may be kept: the length is tested first, then the cells in order,
 * and the first one that holds no declared code ends the search and is the one reported.
 */
#include "game/world/Level/IGeneratorState.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "game/world/Level/Generator.h"

namespace Level {

Engine::Status IGeneratorState::CheckMap(const std::vector<int>& map) {
    constexpr size_t CELLS = static_cast<size_t>(Generator::MAP_SIZE) * Generator::MAP_SIZE;
    if (map.size() != CELLS) {
        return Engine::Status::Failure("a floor map holds " + std::to_string(CELLS) + " cells, this one " +
                                       std::to_string(map.size()));
    }
    for (size_t i = 0; i < map.size(); ++i) {
        if (!Engine::FromInt<Generator::R>(map[i])) {
            // Undoes the row-by-row order: with 21 columns, element 45 is reported as cell (2, 3).
            const int row = static_cast<int>(i) / Generator::MAP_SIZE;
            const int column = static_cast<int>(i) % Generator::MAP_SIZE;
            return Engine::Status::Failure("cell (" + std::to_string(row) + ", " + std::to_string(column) + ") holds " +
                                           std::to_string(map[i]) + ", which is no cell code");
        }
    }
    return Engine::Status::Success();
}

}  // namespace Level
