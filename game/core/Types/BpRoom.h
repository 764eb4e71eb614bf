// One entry of the rooms pass, a plain value.
#pragma once

#include "game/core/Types/BpRoomName.h"

#include <string>

namespace Types {

struct BpRoom {
    int Level = 0;  // battle-pass level from which the room is unlocked
    BpRoomName Room{};
    std::string Name;  // display name

    friend bool operator==(const BpRoom&, const BpRoom&) = default;
};

}  // namespace Types
