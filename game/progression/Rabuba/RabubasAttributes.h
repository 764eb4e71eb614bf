// The companions' names as the picker shows them.
#pragma once

#include <string_view>

#include "game/core/Attributes/EnumMap.h"
#include "game/core/Types/Rabuba.h"

namespace Rabuba {

struct RabubasAttributes {
    static constexpr Attributes::EnumMap<Types::Rabuba, std::string_view> NAMES{
        {Types::Rabuba::None, "NONE"},   {Types::Rabuba::Orange, "Orange"}, {Types::Rabuba::Blue, "Blue"},
        {Types::Rabuba::Green, "Green"}, {Types::Rabuba::Pink, "Pink"},     {Types::Rabuba::Purple, "Purple"}};
};

}  // namespace Rabuba
