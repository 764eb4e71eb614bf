// Which companions the player owns, and unlocking the next ones.
#pragma once

#include <vector>

#include "game/core/Types/Rabuba.h"

namespace Rabuba {

class RabubaController {
public:
    RabubaController() = delete;

    // A new list of the companions other than None that the profile does not hold yet, in value
    // order; empty while there is no profile.
    static std::vector<Types::Rabuba> GetToUnlockList();
    // Adds the companion to GameState::UnlockedRabubas and saves the map at once. Meant for an
    // entry of GetToUnlockList().
    static void SetRabubaUnlocked(Types::Rabuba rabuba);
};

}  // namespace Rabuba
