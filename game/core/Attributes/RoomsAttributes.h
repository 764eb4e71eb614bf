// Display names of the room themes, announced when a floor starts.
#pragma once

#include "game/core/Attributes/EnumMap.h"
#include "game/core/Types/Rooms.h"

#include <string_view>

namespace Attributes {

class RoomsAttributes {
public:
    RoomsAttributes() = delete;

    // Shown to the player; the value names, not these, go to the profile and analytics.
    static constexpr EnumMap<Types::Rooms, std::string_view> NAMES{
        {Types::Rooms::Library, "Library"}, {Types::Rooms::Pools, "Pools"},   {Types::Rooms::Gardens, "Gardens"},
        {Types::Rooms::Museum, "Museum"},   {Types::Rooms::Fridge, "Fridge"}, {Types::Rooms::Circus, "Circus"},
        {Types::Rooms::Farm, "Farm"},       {Types::Rooms::Aqua, "Aquarium"}, {Types::Rooms::Playroom, "Game room"},
        {Types::Rooms::Office, "Office"},
    };
};

}  // namespace Attributes
