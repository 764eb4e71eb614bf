// Which companions the player owns, unlocking the next ones, and the list the picker walks.
#pragma once

#include <array>
#include <vector>

#include "engine/core/EnumNames.h"
#include "game/core/Types/Rabuba.h"

namespace Rabuba {

class RabubaController {
public:
    RabubaController() = delete;

    // None is always owned; any other companion once GameState::UnlockedRabubas holds its name
    // with true. Nothing but None while there is no profile.
    static bool IsUnlocked(Types::Rabuba rabuba);
    // Adds the companion to GameState::UnlockedRabubas and saves the map at once. None and a
    // companion owned already change nothing (nothing is written).
    static void SetRabubaUnlocked(Types::Rabuba rabuba);

    // Every value, None included, in value order.
    static int GetCount();
    static const std::array<Types::Rabuba, Engine::EnumNames<Types::Rabuba>::COUNT>& GetArray();
    // The value at `index` of GetArray(); an index outside it is logged and gives None.
    static Types::Rabuba GetRabuba(int index);

    // A new list of the companions other than None that are not owned yet, in value order; empty
    // while there is no profile.
    static std::vector<Types::Rabuba> GetToUnlockList();
};

}  // namespace Rabuba
