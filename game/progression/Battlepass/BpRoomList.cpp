/*
 * Holds the rooms-pass rows in one static vector, built on the first call, and looks them up with
 * the index clamped at both ends, so the references handed out stay valid.
 */
#include "game/progression/Battlepass/BpRoomList.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Battlepass {

const std::vector<Types::BpRoom>& BpRoomList::GetList() {
    static const std::vector<Types::BpRoom> ListNew = {
        {1, Types::BpRoomName::DepartmentA, "Department A"},
        {3, Types::BpRoomName::DepartmentB, "Department B"},
        {5, Types::BpRoomName::DepartmentC, "Department C"},
        {7, Types::BpRoomName::ZurezorChallenge, "Zurezor Challenge"},
    };
    return ListNew;
}

const Types::BpRoom& BpRoomList::GetItem(int index) {
    const std::vector<Types::BpRoom>& list = GetList();
    // Must come before the cast below: -1 as a size_t is huge and would give the last row.
    if (index < 0) {
        Engine::Log::Error("BpRoomList::GetItem(" + std::to_string(index) +
                           "): rooms-pass rows start at 0; showing the first row");
        return list.front();
    }
    // With four rows, index 9 becomes 3, the Zurezor Challenge.
    return list[std::min(static_cast<size_t>(index), list.size() - 1)];
}

}  // namespace Battlepass
