// Read and write access to the profile's one-time flags.
#pragma once

#include "game/core/Types/Flags.h"

namespace Core {

class FlagsController {
public:
    FlagsController() = delete;

    // False when the flag was never set or there is no GameState.
    static bool Get(Types::Flags flag);
    // Adds or replaces the flag and saves the whole map at once.
    static void Set(Types::Flags flag, bool value);
};

}  // namespace Core
