// The rooms pass: the department rooms and the challenge room that battle-pass levels open.
#pragma once

#include <vector>

#include "game/core/Types/BpRoom.h"

namespace Battlepass {

class BpRoomList {
public:
    BpRoomList() = delete;

    // Four rows in level order; the lobby has none.
    static const std::vector<Types::BpRoom>& GetList();
    // Row `index`, the last row for any larger index. A negative index is a caller's mistake: it
    // is logged and gives the first row.
    static const Types::BpRoom& GetItem(int index);
};

}  // namespace Battlepass
