// The daily task's record and the tables it is drawn from: what each of the four kinds of task
// asks, the ranges its numbers come from, and the candidates of its picks.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "game/core/Types/AlteredName.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Items.h"

namespace Daily {

class DailyTasks {
public:
    ENGINE_NAMED_NESTED_ENUM(Type, FinishFloorAsCharacterNTimes, EvadeAlteredNTimes, CollectNItems, FinishRoomNTimes);

    // One day's task. Fields its type does not use stay 0.
    struct TaskParams {
        int Id = 0;  // the first number drawn from the day's generator
        DailyTasks::Type Type = DailyTasks::Type::FinishFloorAsCharacterNTimes;
        int Floor = 0;  // counted from 1
        Types::CharacterName Character = static_cast<Types::CharacterName>(0);
        Types::AlteredName Altered = static_cast<Types::AlteredName>(0);
        Types::Items Item = static_cast<Types::Items>(0);
        int Room = 0;  // a Types::Rooms value below ROOMS_COUNT
        int Count = 0;
        int Stars = 0;

        bool operator==(const TaskParams&) const = default;
    };

    static constexpr int TYPES_COUNT = 4;
    // Every range is FROM included, TO excluded.
    static constexpr int ROOMS_COUNT = 8;
    static constexpr int FLOOR_FROM = 3;
    static constexpr int FLOOR_TO = 6;
    static constexpr int FINISH_FLOOR_COUNT_FROM = 3;
    static constexpr int FINISH_FLOOR_COUNT_TO = 5;
    static constexpr int EVADE_ALTERED_COUNT_FROM = 3;
    static constexpr int EVADE_ALTERED_COUNT_TO = 6;
    static constexpr int COLLECT_ITEM_COUNT_FROM = 9;
    static constexpr int COLLECT_ITEM_COUNT_TO = 12;
    static constexpr int FINISH_ROOM_COUNT_FROM = 4;
    static constexpr int FINISH_ROOM_COUNT_TO = 8;
    static constexpr int STARS_FROM = 1;
    static constexpr int STARS_TO = 3;

    static constexpr std::array Characters = {Types::CharacterName::Rollie, Types::CharacterName::Suk,
                                              Types::CharacterName::Eg,     Types::CharacterName::Ballie,
                                              Types::CharacterName::Chordy, Types::CharacterName::Razzy,
                                              Types::CharacterName::Pigi,   Types::CharacterName::Sam,
                                              Types::CharacterName::Ssanik, Types::CharacterName::Roro};
    static constexpr std::array Altereds = {
        Types::AlteredName::Vexlo,  Types::AlteredName::Rollie, Types::AlteredName::Suk,   Types::AlteredName::Eg,
        Types::AlteredName::Ballie, Types::AlteredName::Chordy, Types::AlteredName::Razzy, Types::AlteredName::Edgar};
    static constexpr std::array Items = {Types::Items::Beans, Types::Items::HorseMilk, Types::Items::Alarm,
                                         Types::Items::Banana};
};

}  // namespace Daily
