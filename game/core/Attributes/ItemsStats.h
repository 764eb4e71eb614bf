// Vending prices of the run items.
#pragma once

#include "game/core/Attributes/EnumMap.h"
#include "game/core/Types/Items.h"

namespace Attributes {

class ItemsStats {
public:
    ItemsStats() = delete;

    // Base price in run oil; the vending screen doubles it for every floor index.
    static constexpr EnumMap<Types::Items, int> PRICE{
        {Types::Items::Beans, 20},
        {Types::Items::HorseMilk, 20},
        {Types::Items::Alarm, 20},
        {Types::Items::Banana, 10},
    };
};

}  // namespace Attributes
